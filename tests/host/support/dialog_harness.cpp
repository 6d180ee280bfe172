/*
 * Builds the configuration dialog over the test's own settings file, with choosers that record
 * each question and return the answer the fixture has set. It also gives helpers to click buttons,
 * read saved values and check that one change saves one key.
 */
#include "support/dialog_harness.h"

#include <QPushButton>

// The lambdas follow the member order of ConfigurationServices. Each one pushes its argument
// before answering, so the records grow in call order.
ConfigurationServices DialogTest::services() {
    return {messages,
            [this](QWidget*, const std::string&) { return folderAnswer; },
            [this](QWidget*, std::int32_t start) {
                colourStarts.push_back(start);
                return colourAnswer;
            },
            [this](QWidget*, std::size_t page, const std::string& caption) {
                restoreQuestions.emplace_back(page, caption);
                return restoreAnswer;
            },
            [this](QWidget*, const std::string& filter) {
                fileFilters.push_back(filter);
                return fileAnswer;
            },
            [this](const std::string& address) { openedUrls.push_back(address); },
            newsBrowser};
}

configuration& DialogTest::open() {
    dialog = std::make_unique<configuration>(path, services());
    return *dialog;
}

void DialogTest::click(const char* button) { control<QPushButton>(button)->click(); }

std::string DialogTest::saved(const char* section, const char* key) const {
    return ProfileText(readFile(path)).value(section, key).value_or("<none>");
}

// The first apply makes the baseline the dialog's own writing of unchanged settings, so only the
// change itself can differ.
void DialogTest::expectOnlyChange(const std::function<void()>& change, const std::string& section,
                                  const std::string& key, const std::string& value) {
    click("cmdApply");
    ProfileText expected(readFile(path));
    change();
    click("cmdApply");
    expected.setValue(section, key, value);
    EXPECT_EQ(readFile(path), expected.content()) << section << "/" << key;
}

#pragma once

#include "common/profile_text.h"
#include "config/configuration.h"
#include "config/configuration_services.h"
#include "config/news_browser.h"

#include "support/recording_messages.h"
#include "support/temp_folder.h"

#include <QApplication>
#include <QTabWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A news browser that records where it was sent instead of going there.
class StandInBrowser : public NewsBrowser {
public:
    explicit StandInBrowser(std::vector<QString>& navigations) : navigations_(navigations) {}
    void navigate(const QString& address) override { navigations_.push_back(address); }

private:
    std::vector<QString>& navigations_;
};

// The configuration dialog on a settings file of the test's own, with choosers that give the
// answers the test has set and record what they were asked.
class DialogTest : public ::testing::Test {
protected:
    void writeSettings(const std::string& text) { writeFile(path, text); }
    configuration& open();
    ConfigurationServices services();
    // Makes stand-in news browsers that record into navigations.
    NewsBrowserMaker standInBrowsers() {
        return [this] { return new StandInBrowser(navigations); };
    }

    template <class Widget> Widget* control(const char* name) {
        auto* found = dialog->findChild<Widget*>(name);
        if (!found) throw std::runtime_error(std::string("no control ") + name);
        return found;
    }
    void showPage(int index) { control<QTabWidget>("tab")->setCurrentIndex(index); }
    void click(const char* button);
    // The saved value, or "<none>".
    std::string saved(const char* section, const char* key) const;
    // Saves before and after the change: the file must then differ in the one key only. The
    // dialog must be open with settings that can be saved.
    void expectOnlyChange(const std::function<void()>& change, const std::string& section,
                          const std::string& key, const std::string& value);

    TempFolder folder;
    std::string path = folder.file("Kaleidon.ini");
    RecordingMessages messages;
    std::string folderAnswer;
    std::optional<std::int32_t> colourAnswer;
    std::vector<std::int32_t> colourStarts;
    RestoreDefaultsChoice restoreAnswer = RestoreDefaultsChoice::Nothing;
    std::vector<std::pair<std::size_t, std::string>> restoreQuestions;
    std::string fileAnswer;
    std::vector<std::string> fileFilters;
    std::vector<std::string> openedUrls;
    // None: the dialog has no news browser.
    NewsBrowserMaker newsBrowser;
    // Where the browsers of standInBrowsers() were sent.
    std::vector<QString> navigations;
    std::unique_ptr<configuration> dialog;
};

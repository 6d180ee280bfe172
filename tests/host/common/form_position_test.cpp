/*
 * Checks that cInifile saves a form's window state and place to an ini file and restores them on
 * load, keeping the restored form on the screen. FakeForm implements PositionedForm over plain
 * fields with a fixed 1024x768 screen and counts calls to move. The FormPosition fixture points
 * the accessor at forms.ini, section Window, key Current, default "kept", so tests can also check
 * that saving and loading leave these settings as they were.
 */
#include "common/ini_file.h"
#include "common/positioned_form.h"

#include "support/temp_folder.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Compared by value so EXPECT_EQ can check a whole placement at once; the operator<< below lets
// gtest print both sides of a mismatch.
struct Placement {
    long left, top, width, height;
    bool operator==(const Placement& o) const {
        return left == o.left && top == o.top && width == o.width && height == o.height;
    }
};

std::ostream& operator<<(std::ostream& out, const Placement& p) {
    return out << p.left << "," << p.top << " " << p.width << "x" << p.height;
}

// The screen size is fixed, so every clamping case below can be worked out by hand; moves tells
// whether loading called move at all.
class FakeForm : public PositionedForm {
public:
    WindowState windowState() const override { return state; }
    void setWindowState(WindowState s) override { state = s; }
    long left() const override { return place.left; }
    long top() const override { return place.top; }
    long width() const override { return place.width; }
    long height() const override { return place.height; }
    void move(long l, long t, long w, long h) override {
        place = {l, t, w, h};
        ++moves;
    }
    long screenWidth() const override { return 1024; }
    long screenHeight() const override { return 768; }

    WindowState state = WindowState::Normal;
    Placement place{100, 50, 300, 200};
    int moves = 0;
};

class FormPosition : public ::testing::Test {
protected:
    void SetUp() override {
        ini.Path(folder.file("forms.ini"));
        ini.Section("Window");
        ini.Key("Current");
        ini.Default("kept");
    }
    // Prefixes the section header so a case only has to supply its key lines.
    void store(const std::string& text) { writeFile(ini.Path(), "[Window]\n" + text); }

    TempFolder folder;
    cInifile ini;
    FakeForm form;
};

TEST_F(FormPosition, SaveWritesPlaceOfANormalForm) {
    ini.SaveFormPosition(form);
    EXPECT_EQ(readFile(ini.Path()),
              "[Window]\r\nMaximised=0\r\nLeft=100\r\nTop=50\r\nWidth=300\r\nHeight=200\r\n");
    // Saving must leave the key the accessor had before it wrote its own keys.
    EXPECT_EQ(ini.Key(), "Current");
}

TEST_F(FormPosition, SaveOfAMaximisedFormWritesOnlyTheState) {
    form.state = WindowState::Maximised;
    ini.SaveFormPosition(form);
    EXPECT_EQ(readFile(ini.Path()), "[Window]\r\nMaximised=1\r\n");
}

TEST_F(FormPosition, SaveOfAMinimisedFormWritesNothing) {
    form.state = WindowState::Minimised;
    ini.SaveFormPosition(form);
    // The file is expected to stay absent, which readFile reports as "<missing>".
    EXPECT_EQ(readFile(ini.Path()), "<missing>");
}

TEST_F(FormPosition, SavedPlaceComesBack) {
    ini.SaveFormPosition(form);
    FakeForm other;
    other.place = {0, 0, 10, 10};
    ini.LoadFormPosition(other, 50, 50);
    EXPECT_EQ(other.place, form.place);
    EXPECT_EQ(other.state, WindowState::Normal);
    EXPECT_EQ(ini.Key(), "Current");
    EXPECT_EQ(ini.Default(), "kept");
}

struct LoadCase {
    const char* name;
    const char* stored;
    Placement before;
    long minWidth, minHeight;
    Placement expected;
};

class FormPositionLoad : public FormPosition, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(FormPositionLoad, KeepsTheFormOnScreen) {
    store(GetParam().stored);
    form.place = GetParam().before;
    ini.LoadFormPosition(form, GetParam().minWidth, GetParam().minHeight);
    EXPECT_EQ(form.place, GetParam().expected);
}

// The numbers show a margin of 4 pixels. OffTheRightEdgeMovesBack gives 1024-300-4 = 720 and
// 768-200-4 = 564. WiderThanTheScreenShrinks gives 1024-2*4 = 1016. NothingStoredButTheMargin
// moves 0,1 to 4,4.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormPositionLoad,
    ::testing::Values(
        LoadCase{"NothingStoredKeepsItsPlace", "", {100, 50, 300, 200}, 0, 0, {100, 50, 300, 200}},
        LoadCase{"NothingStoredButTheMargin", "", {0, 1, 300, 200}, 0, 0, {4, 4, 300, 200}},
        LoadCase{"BelowMinimumGrows",
                 "Width=20\nHeight=30\n",
                 {10, 10, 300, 200},
                 100,
                 80,
                 {10, 10, 100, 80}},
        LoadCase{"OffTheRightEdgeMovesBack",
                 "Left=900\nTop=700\n",
                 {0, 0, 300, 200},
                 0,
                 0,
                 {720, 564, 300, 200}},
        LoadCase{"WiderThanTheScreenShrinks",
                 "Left=0\nWidth=2000\n",
                 {0, 10, 300, 200},
                 0,
                 0,
                 {4, 10, 1016, 200}},
        LoadCase{"UnreadableNumbersKeepTheForm'sOwn",
                 "Left=abc\nTop=\n",
                 {100, 50, 300, 200},
                 0,
                 0,
                 {100, 50, 300, 200}}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so the apostrophe in one case
        // name is removed.
        std::string name = info.param.name;
        name.erase(std::remove(name.begin(), name.end(), '\''), name.end());
        return name;
    });

// Width 2000 would shrink to 1016, which is below the minimum of 1500, so the form is expected not
// to be moved at all.
TEST_F(FormPosition, ShrunkBelowTheMinimumIsNotMoved) {
    store("Width=2000\n");
    ini.LoadFormPosition(form, 1500, 0);
    EXPECT_EQ(form.moves, 0);
}

TEST_F(FormPosition, StoredMaximisedStateComesBack) {
    store("Maximised=1\n");
    ini.LoadFormPosition(form, 0, 0);
    EXPECT_EQ(form.state, WindowState::Maximised);
}

} // namespace

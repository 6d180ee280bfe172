/*
 * Builds frmRestoreDefaults directly from a page index and a caption and checks its texts. It also
 * checks which option is enabled and preselected, and what choice the form reports after OK,
 * Cancel or closing the window. The Form helper owns the dialog and finds its radio buttons and
 * push buttons by object name.
 */
#include "config/frm_restore_defaults.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

struct Form {
    // In these tests the page index decides whether the first option can be used, and the caption
    // supplies the page name shown in it.
    Form(std::size_t page, const char* caption) : form(page, caption) {}
    QRadioButton* option(int index) {
        return form.findChild<QRadioButton*>("optRestoreDefaults" + QString::number(index));
    }
    void click(const char* button) { form.findChild<QPushButton*>(button)->click(); }
    frmRestoreDefaults form;
};

TEST(RestoreDefaultsForm, OnAPageWithSettingsOffersThatPageFirst) {
    Form camera(1, " Camera");
    EXPECT_EQ(camera.form.windowTitle(), "");
    EXPECT_EQ(camera.form.findChild<QLabel*>("Label1")->text(),
              "You have opted to restore the default configuration.  Please select the "
              "configuration defaults you want to restore...");
    // The text matches what currentPageChoiceCaption gives for the same caption.
    EXPECT_EQ(camera.option(0)->text(), "Restore defaults for the CAMERA options only?     ");
    EXPECT_TRUE(camera.option(0)->isEnabled());
    EXPECT_TRUE(camera.option(0)->isChecked());
    EXPECT_EQ(camera.option(1)->text(), "Restore defaults for ALL options?");
    camera.click("cmdOK");
    // Accepting while the first option is selected gives CurrentPage.
    EXPECT_EQ(camera.form.choice(), RestoreDefaultsChoice::CurrentPage);

    Form textures(3, " Textures");
    textures.option(1)->click();
    textures.click("cmdOK");
    EXPECT_EQ(textures.form.choice(), RestoreDefaultsChoice::AllPages);
}

TEST(RestoreDefaultsForm, OnHelpAndAboutOnlyEveryPageCanBeChosen) {
    // Pages 8 and 9 cannot be restored on their own. The first option is disabled with a generic
    // text, and the second is preselected.
    for (const auto& [page, caption] : {std::pair<std::size_t, const char*>{8, " Help"},
                                        std::pair<std::size_t, const char*>{9, " About"}}) {
        Form form(page, caption);
        EXPECT_FALSE(form.option(0)->isEnabled());
        EXPECT_EQ(form.option(0)->text(), "Restore defaults for current options only?");
        EXPECT_TRUE(form.option(1)->isChecked());
        form.click("cmdOK");
        EXPECT_EQ(form.form.choice(), RestoreDefaultsChoice::AllPages);
    }
}

TEST(RestoreDefaultsForm, CancelAndCloseChooseNothing) {
    Form cancelled(0, " General");
    cancelled.click("cmdCancel");
    EXPECT_EQ(cancelled.form.choice(), RestoreDefaultsChoice::Nothing);
    // Cancel both rejects the dialog and leaves the choice at Nothing.
    EXPECT_EQ(cancelled.form.result(), QDialog::Rejected);

    Form closed(0, " General");
    // Closing the window without pressing any button must also leave the choice at Nothing.
    closed.form.show();
    closed.form.close();
    EXPECT_EQ(closed.form.choice(), RestoreDefaultsChoice::Nothing);
}

} // namespace

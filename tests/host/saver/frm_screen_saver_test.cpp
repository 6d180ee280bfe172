/*
 * Checks that the start-up form, once shown, closes on a typed character, a mouse button or a move
 * of the mouse to a new place. It stays open on a key without a character and on the first move of
 * the mouse.
 */
#include "saver/frm_screen_saver.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Outside preview the form is shown only after a failed start, and the user's first input
// closes it.
class StartupFormInput : public ::testing::Test {
protected:
    void SetUp() override {
        form.resize(200, 100);
        form.show();
        // Waiting until the window is exposed lets the input sent by each test reach a form that
        // is really shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    frmScreenSaver form;
};

TEST_F(StartupFormInput, TypedCharacterCloses) {
    QTest::keyClick(&form, Qt::Key_A);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(StartupFormInput, KeyWithoutCharacterDoesNotClose) {
    QTest::keyClick(&form, Qt::Key_Shift);
    EXPECT_TRUE(form.isVisible());
}

TEST_F(StartupFormInput, MouseButtonCloses) {
    QTest::mouseClick(&form, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_FALSE(form.isVisible());
}

TEST_F(StartupFormInput, SecondMouseMovementElsewhereCloses) {
    QTest::mouseMove(&form, QPoint(50, 50));
    EXPECT_TRUE(form.isVisible()) << "the first movement only records the position";
    QTest::mouseMove(&form, QPoint(60, 50));
    EXPECT_FALSE(form.isVisible());
}

} // namespace

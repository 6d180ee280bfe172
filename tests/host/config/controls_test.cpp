/*
 * Checks three small config controls on their own, without the dialog. A Slider brings any value
 * it is asked to show into its range and signals only real changes, and its tooltip reports the
 * value it stands at. A CaptionFrame gets a check box only when asked for one. A LinkLabel is
 * drawn as a link and signals left clicks only. QSignalSpy records every emitted signal so the
 * tests can count and read them after the calls.
 */
#include "config/controls/caption_frame.h"
#include "config/controls/link_label.h"
#include "config/controls/slider.h"

#include <QHelpEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

namespace {

TEST(SliderControl, KeepsItsRangeAndStepsAndShowsTheNearestValueInIt) {
    // As the expectations read them, the arguments are minimum 6, maximum 90, single step 100 and
    // page step 400, so both steps are wider than the whole range. The value starts at the
    // minimum.
    Slider slider(6, 90, 100, 400);
    EXPECT_EQ(slider.orientation(), Qt::Horizontal);
    EXPECT_EQ(slider.singleStep(), 100);
    EXPECT_EQ(slider.pageStep(), 400);
    ASSERT_EQ(slider.value(), 6);
    QSignalSpy changes(&slider, &Slider::valueChanged);
    // Below the range where it stands already, above it, the same again, inside it.
    const int asked[] = {5, 91, 90, 50};
    // 5 is brought up to 6, where the slider already stands, so no signal is sent. 91 is brought
    // down to 90 and signals. 90 again signals nothing, and 50 signals. That gives three reports,
    // not four.
    const int shown[] = {6, 90, 90, 50};
    std::vector<int> reported;
    for (std::size_t i = 0; i < std::size(asked); ++i) {
        slider.showValue(asked[i]);
        EXPECT_EQ(slider.value(), shown[i]) << asked[i];
    }
    for (const QList<QVariant>& change : changes) reported.push_back(change[0].toInt());
    EXPECT_EQ(reported, (std::vector<int>{6, 90, 50}));
}

TEST(SliderControl, ItsTooltipShowsTheValueItStandsAt) {
    Slider slider(0, 20000);
    slider.resize(120, 20);
    for (const int value : {1000, 0, 20000}) {
        slider.setValue(value);
        // The tooltip text is made when a ToolTip help event arrives, so the test sends one after
        // each setValue to see that the text follows the current value.
        QHelpEvent request(QEvent::ToolTip, QPoint(5, 5), slider.mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(&slider, &request);
        EXPECT_EQ(slider.toolTip(), QString::number(value));
    }
}

TEST(CaptionFrameControl, HasACaptionBoxOnlyWhenAskedAndReportsItsChanges) {
    CaptionFrame plain("Miscellaneous");
    EXPECT_FALSE(plain.isCheckable());
    CaptionFrame boxed(" Ripple", CaptionBox::CheckBox);
    EXPECT_TRUE(boxed.isCheckable());
    EXPECT_EQ(boxed.title(), " Ripple");
    QSignalSpy toggles(&boxed, &CaptionFrame::toggled);
    boxed.setChecked(false);
    // The repeated call with the same state must not emit again, so exactly one toggle arrives,
    // and it carries false.
    boxed.setChecked(false);
    ASSERT_EQ(toggles.count(), 1);
    EXPECT_FALSE(toggles[0][0].toBool());
}

TEST(LinkLabelControl, LooksLikeALinkAndReportsLeftClicks) {
    LinkLabel label("http://example.org/");
    label.resize(150, 20);
    EXPECT_TRUE(label.font().underline());
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QSignalSpy clicks(&label, &LinkLabel::clicked);
    // A right click must not count as a click.
    QTest::mouseClick(&label, Qt::RightButton);
    EXPECT_EQ(clicks.count(), 0);
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
}

} // namespace

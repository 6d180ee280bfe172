#pragma once

#include <QGroupBox>

enum class CaptionBox { None, CheckBox };

// A frame with a caption, optionally with a check box in the caption. While the box is not
// ticked the frame's contents are greyed: they keep their values but cannot be edited.
// toggled(bool) reports the box's changes, also those made from code.
class CaptionFrame : public QGroupBox {
    Q_OBJECT

public:
    explicit CaptionFrame(const QString& caption, CaptionBox box = CaptionBox::None,
                          QWidget* parent = nullptr);
};

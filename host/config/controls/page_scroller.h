#pragma once

#include <QScrollArea>

// A page of the dialog in a scroll area without a frame or a background of its own: where the
// dialog has the page's full size it looks as the page alone, and where the dialog is smaller
// (a small screen, a large scale factor) the page scrolls.
class PageScroller : public QScrollArea {
    Q_OBJECT

public:
    explicit PageScroller(QWidget* page, QWidget* parent = nullptr);

    // The page's own, which a scroll area would otherwise cap at a size of its choosing.
    QSize sizeHint() const override;
};

#include "config/controls/page_scroller.h"

PageScroller::PageScroller(QWidget* page, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setWidget(page);
    // Both would paint over the tab page's own background, which the style draws lighter.
    viewport()->setAutoFillBackground(false);
    page->setAutoFillBackground(false);
}

QSize PageScroller::sizeHint() const { return widget()->sizeHint(); }

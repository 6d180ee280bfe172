#pragma once

#include <QLabel>

// A text drawn as a link (blue, underlined, a pointing hand over it) that reports a click
// with the left mouse button.
class LinkLabel : public QLabel {
    Q_OBJECT

public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

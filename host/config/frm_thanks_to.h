#pragma once

#include <QDialog>

// Who helped to make the program. Each showing is a window made for it, gone when closed.
class frmThanksTo : public QDialog {
    Q_OBJECT

public:
    explicit frmThanksTo(QWidget* parent);
};

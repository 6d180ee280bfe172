#pragma once

#include "config/restore_defaults.h"

#include <QDialog>
#include <cstddef>
#include <string>

class QRadioButton;

// Asks whether to restore the defaults of the page in front or of every page.
class frmRestoreDefaults : public QDialog {
    Q_OBJECT

public:
    frmRestoreDefaults(std::size_t pageIndex, const std::string& pageCaption,
                       QWidget* parent = nullptr);

    // Nothing unless OK was pressed.
    RestoreDefaultsChoice choice() const { return choice_; }

private:
    void cmdOK_Click();

    QRadioButton* currentPageOption_;
    RestoreDefaultsChoice choice_ = RestoreDefaultsChoice::Nothing;
};

/*
 * Asks whether to restore the defaults of the current page only or of all pages, and records the
 * answer in choice_ when OK is pressed. canRestorePage decides whether the first choice is
 * offered. If it is, that choice gets a caption built from the page caption and starts selected;
 * if not, it is disabled and all pages starts selected. Cancel rejects the dialog and leaves
 * choice_ untouched.
 */
#include "config/frm_restore_defaults.h"

#include "config/dialog_pictures.h"
#include "config/dialog_texts.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kTextWidth = 360;

} // namespace

frmRestoreDefaults::frmRestoreDefaults(std::size_t pageIndex, const std::string& pageCaption,
                                       QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QString());

    auto* Picture1 = new QLabel;
    Picture1->setObjectName("Picture1");
    Picture1->setPixmap(restoreDefaultsPicture());
    Picture1->setAlignment(Qt::AlignTop);
    auto* Label1 = new QLabel(texts::kRestoreDefaultsQuestion);
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);
    Label1->setFixedWidth(kTextWidth);

    currentPageOption_ = new QRadioButton(texts::kRestoreCurrentOptions);
    currentPageOption_->setObjectName("optRestoreDefaults0");
    auto* allPagesOption = new QRadioButton(texts::kRestoreAllOptions);
    allPagesOption->setObjectName("optRestoreDefaults1");
    // The group makes the two buttons exclusive, and ids 0 and 1 match the numbers in their object
    // names.
    auto* options = new QButtonGroup(this);
    options->addButton(currentPageOption_, 0);
    options->addButton(allPagesOption, 1);
    // Exactly one option starts checked in either branch, so OK always has a choice to read.
    if (canRestorePage(pageIndex)) {
        currentPageOption_->setText(QString::fromStdString(currentPageChoiceCaption(pageCaption)));
        currentPageOption_->setChecked(true);
    } else {
        currentPageOption_->setEnabled(false);
        allPagesOption->setChecked(true);
    }

    auto* cmdOK = new QPushButton(texts::kOk);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    auto* cmdCancel = new QPushButton(texts::kCancel);
    cmdCancel->setObjectName("cmdCancel");
    connect(cmdOK, &QPushButton::clicked, this, &frmRestoreDefaults::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* text = new QVBoxLayout;
    text->addWidget(Label1);
    text->addSpacing(6);
    text->addWidget(currentPageOption_);
    text->addWidget(allPagesOption);
    auto* top = new QHBoxLayout;
    top->addWidget(Picture1);
    top->addLayout(text);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    // SetFixedSize holds the dialog to the size its layout asks for, with the question text fixed
    // at 360 pixels wide.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void frmRestoreDefaults::cmdOK_Click() {
    // Only the first option is read: anything else counts as all pages, which also covers a
    // disabled first option.
    choice_ = currentPageOption_->isChecked() ? RestoreDefaultsChoice::CurrentPage
                                              : RestoreDefaultsChoice::AllPages;
    accept();
}

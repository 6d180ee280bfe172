/*
 * Builds the credits dialog: a captioned frame with one label per entry of texts::kCredits above a
 * right-aligned OK button, which is the default button and accepts the dialog.
 */
#include "config/frm_thanks_to.h"

#include "config/dialog_texts.h"
#include "config/page_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmThanksTo::frmThanksTo(QWidget* parent) : QDialog(parent) {
    setObjectName("frmThanksTo");
    setWindowTitle(QString());
    // Qt deletes the dialog once it closes, so no pointer to it may be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* thanks = frame("FramePlus1", texts::kThanksTo);
    auto* lines = new QVBoxLayout(thanks);
    for (const char* credit : texts::kCredits) lines->addWidget(new QLabel(credit));
    auto* cmdOK = named(new QPushButton(texts::kOk), "cmdOK");
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(thanks);
    layout->addLayout(buttons);
    // The window takes the layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

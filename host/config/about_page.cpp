/*
 * Builds the About page: the program picture with the version drawn over it, and a link that opens
 * the thanks window.
 */
#include "config/about_page.h"

#include "config/controls/link_label.h"
#include "config/dialog_pictures.h"
#include "config/dialog_texts.h"
#include "config/frm_thanks_to.h"
#include "config/page_widgets.h"
#include "config/program_version.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// Where the version stands on the picture, below the program's name.
constexpr QPoint kVersionPlace(560, 262);

} // namespace

AboutPage::AboutPage(PageContext& context) : ConfigurationPage(context) {
    auto* Image1 = named(new QLabel, "Image1");
    Image1->setPixmap(aboutPicture());
    // As a child of the picture label, the version label is placed over the picture itself, not
    // laid out beside it.
    auto* lblVersion = named(new QLabel(Image1), "lblVersion");
    lblVersion->setText(QString::fromStdString(versionLabelText(programVersion())));
    QFont bold = lblVersion->font();
    bold.setBold(true);
    lblVersion->setFont(bold);
    lblVersion->setStyleSheet("color: white");
    // The position is fixed, so it depends on the picture keeping its size.
    lblVersion->move(kVersionPlace);
    auto* Label1 = named(new LinkLabel(texts::kThanksTo), "Label1");

    auto* layout = new QVBoxLayout(this);
    // The picture is centred, the link sits at the right below it, and the stretch keeps both at
    // the top of the page.
    layout->addWidget(Image1, 0, Qt::AlignHCenter);
    layout->addWidget(Label1, 0, Qt::AlignRight);
    layout->addStretch();

    // A window made for each showing, gone when it closes.
    connect(Label1, &LinkLabel::clicked, this, [this] { (new frmThanksTo(this))->open(); });
}

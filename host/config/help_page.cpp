/*
 * Builds the Help page: a read-only table that lists every entry of settings::kKeysHelp, and a row
 * of three links below it. Each link is a picture button beside a clickable label, and both open
 * the same address through the configuration services. The mail link opens an address that
 * links::mailLink builds from the program version; the other two open the text their labels show.
 * The constructor sizes the table and lays out the page, and FillKeysHelp then writes the headings
 * and rows.
 */
#include "config/help_page.h"

#include "config/configuration_services.h"
#include "config/controls/link_label.h"
#include "config/controls/picture_button.h"
#include "config/dialog_pictures.h"
#include "config/dialog_texts.h"
#include "config/keys_help.h"
#include "config/maker_links.h"
#include "config/page_widgets.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Column 0 is there but never shown or written; the grid shows the key and its action.
enum Column { Unused, KeyColumn, ActionColumn, kColumnCount };

// One row per link, naming the button and label objects and the function that supplies the
// button's picture.
struct Link {
    const char* button;
    const char* label;
    QIcon (*picture)();
    const char* text; // what the label shows
    bool mail;        // opens the mail link, not the text
};

const Link kLinks[] = {
    {"cmdWebsite", "lblWebsite", webSitePicture, links::kWebSite, false},
    {"cmdEmail", "Label2", mailPicture, links::kMailAddress, true},
    {"cmdForums", "lblForums", forumsPicture, links::kForums, false},
};

// Minimum height of the keys table in pixels; the table also takes the page's spare height through
// its stretch factor of 1.
constexpr int kGridHeight = 300;

} // namespace

HelpPage::HelpPage(PageContext& context) : ConfigurationPage(context) {
    // One row per entry of the keys table and three columns, the first of them hidden by
    // FillKeysHelp.
    flexKeys = named(new QTableWidget(int(settings::kKeysHelp.size()), kColumnCount), "flexKeys");
    // The table only shows text; no cell can be edited.
    flexKeys->setEditTriggers(QAbstractItemView::NoEditTriggers);
    flexKeys->verticalHeader()->hide();
    // Each row's height follows its text.
    flexKeys->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    flexKeys->setMinimumHeight(kGridHeight);
    auto* keys = frame("frmHelp_keys", "Keys");
    (new QVBoxLayout(keys))->addWidget(flexKeys);

    auto* web = frame("FramePlus4", texts::kOnTheWeb);
    auto* webRow = new QHBoxLayout(web);
    for (const Link& link : kLinks) {
        auto* button = named(pictureButton(link.picture()), link.button);
        auto* text = named(new LinkLabel(link.text), link.label);
        webRow->addWidget(button);
        webRow->addWidget(text);
        webRow->addStretch();
        // The button and its label open the same place in the same way.
        const auto open = [this, link] {
            // The mail address is built anew on every click, from the current program version.
            context_.services.openUrl(link.mail ? links::mailLink(programVersion())
                                                : std::string(link.text));
        };
        connect(button, &QPushButton::clicked, this, open);
        connect(text, &LinkLabel::clicked, this, open);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(keys, 1);
    layout->addWidget(web);
    // Runs after the table exists with its final size, since it writes into every row.
    FillKeysHelp();
}

void HelpPage::FillKeysHelp() {
    flexKeys->setColumnHidden(Unused, true);
    // The action column takes whatever width the key column leaves.
    flexKeys->horizontalHeader()->setSectionResizeMode(ActionColumn, QHeaderView::Stretch);
    flexKeys->setHorizontalHeaderItem(KeyColumn, new QTableWidgetItem(settings::kKeyHeading));
    flexKeys->setHorizontalHeaderItem(ActionColumn, new QTableWidgetItem(settings::kActionHeading));
    // Qt centres header text unless told otherwise; these headings are set to the left like the
    // cells below them.
    for (int column : {KeyColumn, ActionColumn})
        flexKeys->horizontalHeaderItem(column)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (std::size_t row = 0; row < settings::kKeysHelp.size(); ++row) {
        flexKeys->setItem(int(row), KeyColumn, new QTableWidgetItem(settings::kKeysHelp[row].key));
        flexKeys->setItem(int(row), ActionColumn,
                          new QTableWidgetItem(settings::kKeysHelp[row].action));
    }
}

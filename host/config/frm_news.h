#pragma once

#include <QDialog>
#include <functional>
#include <string>

class NewsBrowser;

// The maker's news page in a window of its own. It starts loading as soon as it is made,
// whether or not it is ever shown, and keeps its page while hidden, so that showing it again
// loads nothing anew. Links followed inside it open with the desktop's browser, web addresses
// (http, https) only. Without a browser (none could be started) the window says that the
// news cannot be shown.
class frmNews : public QDialog {
    Q_OBJECT

public:
    frmNews(NewsBrowser* browser, std::function<void(const std::string&)> openUrl, QWidget* parent);
};

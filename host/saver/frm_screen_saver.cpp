/*
 * Drives the start-up form in its two modes. Regular mode hides the form and hands control to the
 * renderer, which processes Qt events while it waits. Preview mode puts the form inside the
 * foreign X11 window named on the command line, sizes it to that window and cycles the preview
 * pictures on a timer. A socket notifier on the watch's connection ends the program once that
 * window is gone. The input handlers close the form only as InputRules allow, and InputRules never
 * allows it during a preview.
 */
#include "saver/frm_screen_saver.h"

#include "saver/command_line.h"
#include "saver/preview_pictures.h"
#include "saver/run_mode.h"
#include "saver/x11_window_watch.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QSocketNotifier>
#include <QWindow>

namespace {

// Every tick of this timer shows the picture chosen by animation_.advance().
constexpr int kAnimationIntervalMs = 5;
const QColor kBackground(192, 192, 192);

// The picture is stretched this much wider than the preview window, as it has always been.
constexpr int kPictureOverhang = 16;

} // namespace

frmScreenSaver::frmScreenSaver() : Image2(new QLabel(this)) {
    setWindowFlags(Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kBackground);
    setPalette(colours);
    setMouseTracking(true);

    Image2->move(0, 0);
    Image2->setScaledContents(true);
    Image2->setMouseTracking(true);
    // The label ignores the mouse, so clicks and moves reach the form's own handlers.
    Image2->setAttribute(Qt::WA_TransparentForMouseEvents);

    Timer1.setInterval(kAnimationIntervalMs);
    connect(&Timer1, &QTimer::timeout, this, &frmScreenSaver::animatePreview);
}

frmScreenSaver::~frmScreenSaver() = default;

void frmScreenSaver::setupRegularMode(const DesktopMode& desktop) {
    // Hidden and with its timer stopped, the form shows nothing during the run. The callback keeps
    // Qt events processed while runRenderer waits.
    inputRules_.setPreview(false);
    hide();
    Timer1.stop();
    runRenderer(desktop, [] { QCoreApplication::processEvents(); });
}

bool frmScreenSaver::setupPreviewMode(const std::string& commandLine) {
    inputRules_.setPreview(true);
    animation_.restart();
    // The watch is kept for the form's lifetime. A window it cannot size ends the set-up with
    // false, before any picture is loaded.
    const auto window = static_cast<unsigned long>(parsePreviewHandle(commandLine));
    previewWindow_ = std::make_unique<X11WindowWatch>(window);
    const auto size = previewWindow_->size();
    if (!size) return false;

    // Loaded before the timer starts, which indexes this list.
    ImageList1 = loadPreviewPictures();
    // winId() makes the form a native window, so windowHandle() returns a window that can be given
    // the foreign parent.
    winId();
    windowHandle()->setParent(QWindow::fromWinId(static_cast<WId>(window)));
    setGeometry(0, 0, size->width, size->height);
    show();
    // For example, a 152 by 112 preview window gets a 168 by 112 label, and the picture is
    // stretched to fill it.
    Image2->resize(size->width + kPictureOverhang, size->height);
    Timer1.start();
    watchPreviewWindow();
    return true;
}

void frmScreenSaver::watchPreviewWindow() {
    previewWindowNews_ =
        new QSocketNotifier(previewWindow_->fileDescriptor(), QSocketNotifier::Read, this);
    // Looks at the watch on each socket activation and once from the queued call.
    const auto lookAtPreviewWindow = [this] {
        if (previewWindow_->windowGone()) endPreview();
    };
    connect(previewWindowNews_, &QSocketNotifier::activated, this, lookAtPreviewWindow);
    // News that came with the set-up's own requests is already read and waits in the queue;
    // it is looked at once the event loop runs, where ending the program takes effect.
    QMetaObject::invokeMethod(this, lookAtPreviewWindow, Qt::QueuedConnection);
}

void frmScreenSaver::endPreview() {
    Timer1.stop();
    // Disabling the notifier keeps further socket news from calling endPreview again before the
    // event loop has left.
    previewWindowNews_->setEnabled(false);
    QCoreApplication::exit(0);
}

void frmScreenSaver::animatePreview() {
    // advance() is counted from 1, so one less than its result indexes the picture list.
    Image2->setPixmap(ImageList1[static_cast<std::size_t>(animation_.advance() - 1)]);
}

void frmScreenSaver::keyPressEvent(QKeyEvent* event) {
    // Only keys that produce text count, so pressing Shift or Ctrl alone does not close the form.
    if (!event->text().isEmpty() && inputRules_.closesOnCharacter()) close();
}

void frmScreenSaver::mousePressEvent(QMouseEvent*) {
    if (inputRules_.closesOnMouseButton()) close();
}

void frmScreenSaver::mouseMoveEvent(QMouseEvent* event) {
    const QPointF position = event->position();
    // Positions are narrowed to float for InputRules, where the first move only records the
    // starting position.
    if (inputRules_.closesOnMouseMove(static_cast<float>(position.x()),
                                      static_cast<float>(position.y())))
        close();
}

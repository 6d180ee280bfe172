#pragma once

#include "saver/input_rules.h"
#include "saver/preview_animation.h"

#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QSocketNotifier;
class X11WindowWatch;
struct DesktopMode;

// The host's start-up form: hidden during a run, embedded in the preview window during a
// preview, and shown on its own only after a failed start, closing on the user's first input.
// It leaves the X screensaver alone in every mode: the run alone switches it off, and gives
// back what it found before the form can show (see runRenderer).
class frmScreenSaver : public QWidget {
    Q_OBJECT

public:
    frmScreenSaver();
    ~frmScreenSaver() override;

    // Returns once the renderer has ended.
    void setupRegularMode(const DesktopMode& desktop);
    // False when the command line names no window to show the preview in.
    bool setupPreviewMode(const std::string& commandLine);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void animatePreview();
    void watchPreviewWindow();
    void endPreview();

    std::vector<QPixmap> ImageList1;
    QLabel* Image2;
    QTimer Timer1;
    PreviewAnimation animation_;
    InputRules inputRules_;
    std::unique_ptr<X11WindowWatch> previewWindow_;
    QSocketNotifier* previewWindowNews_ = nullptr;
};

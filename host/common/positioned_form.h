#pragma once

// What the settings file's form-position helpers need of a window, in pixels.
enum class WindowState { Normal, Minimised, Maximised };

class PositionedForm {
public:
    virtual ~PositionedForm() = default;

    virtual WindowState windowState() const = 0;
    virtual void setWindowState(WindowState state) = 0;
    virtual long left() const = 0;
    virtual long top() const = 0;
    virtual long width() const = 0;
    virtual long height() const = 0;
    virtual void move(long left, long top, long width, long height) = 0;
    virtual long screenWidth() const = 0;
    virtual long screenHeight() const = 0;
};

/*
 * Draws every picture of the configuration dialog with QPainter instead of loading files: tab
 * icons, button icons, the restore-defaults picture, the cube logo and the About picture. Each
 * small picture is a function that paints on a 32 by 32 grid. drawn turns such a function into a
 * pixmap of any side by scaling that grid, so one drawing serves every size. The kaleidoscope
 * drawing is shared by the logo and the About picture.
 */
#include "config/dialog_pictures.h"

#include <QPainter>
#include <functional>

namespace {

// Drawn on a 32 by 32 grid; icons scale down from it.
constexpr int kGrid = 32;

const QColor kInk(40, 40, 70);
const QColor kBlue(50, 110, 200);
const QColor kYellow(240, 200, 60);
const QColor kRed(210, 60, 50);
const QColor kGreen(60, 160, 80);

// The pixmap starts transparent, so only what the drawing paints shows. The scale maps grid units
// onto pixels, e.g. side 48 gives 1.5 pixels per unit and side 96 gives 3. Every drawing starts
// with a two-unit ink pen, which its outlines use unless it sets another.
QPixmap drawn(const std::function<void(QPainter&)>& draw, int side = kGrid) {
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(side / double(kGrid), side / double(kGrid));
    painter.setPen(QPen(kInk, 2));
    draw(painter);
    return picture;
}

// Eight teeth, one every 45 degrees round (16, 16). Each tooth is a 6 by 6 square lying 15 to 9
// units from the middle; the body of radius 10, drawn after them, covers their inner parts, and a
// white hole of radius 4 goes on top.
void gear(QPainter& p) {
    p.setBrush(kBlue);
    for (int i = 0; i < 8; ++i) {
        // save and restore keep each tooth's translation and rotation from adding to the next
        // tooth's.
        p.save();
        p.translate(16, 16);
        p.rotate(i * 45);
        p.drawRect(QRectF(-3, -15, 6, 6));
        p.restore();
    }
    p.drawEllipse(QPointF(16, 16), 10, 10);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(16, 16), 4, 4);
}

void camera(QPainter& p) {
    p.setBrush(kInk);
    p.drawRoundedRect(QRectF(3, 9, 26, 18), 3, 3);
    p.drawRect(QRectF(10, 5, 10, 5));
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(16, 18), 6, 6);
}

void bulb(QPainter& p) {
    p.setBrush(kYellow);
    p.drawEllipse(QPointF(16, 13), 9, 9);
    p.setBrush(Qt::gray);
    p.drawRect(QRectF(12, 22, 8, 7));
}

void checker(QPainter& p) {
    p.setPen(Qt::NoPen);
    // Cells of 6 units from 4 to 28. A cell whose row and column add up to an odd number is red
    // and the rest are white, so (0, 0) is white and (0, 1) is red. The pen is off while filling
    // and is set back to ink for the border.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            p.fillRect(QRectF(4 + column * 6, 4 + row * 6, 6, 6),
                       (row + column) % 2 ? kRed : QColor(Qt::white));
    p.setPen(QPen(kInk, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(4, 4, 24, 24));
}

void tunnel(QPainter& p) {
    p.setBrush(Qt::NoBrush);
    // Radii 14, 10.5, 7 and 3.5: four rings closing in on the middle.
    for (int ring = 0; ring < 4; ++ring)
        p.drawEllipse(QPointF(16, 16), 14 - ring * 3.5, 14 - ring * 3.5);
}

void cube(QPainter& p) {
    // Three faces meet at (16, 15). The top is drawn lighter and the right darker than the left,
    // which gives the shading.
    const QPointF top[] = {{16, 3}, {28, 9}, {16, 15}, {4, 9}};
    const QPointF left[] = {{4, 9}, {16, 15}, {16, 29}, {4, 23}};
    const QPointF right[] = {{16, 15}, {28, 9}, {28, 23}, {16, 29}};
    p.setBrush(kBlue.lighter(140));
    p.drawPolygon(top, 4);
    p.setBrush(kBlue);
    p.drawPolygon(left, 4);
    p.setBrush(kBlue.darker(140));
    p.drawPolygon(right, 4);
}

void clockFace(QPainter& p) {
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(16, 16), 13, 13);
    // The two hands run from the middle to (16, 7) and to (22, 19).
    p.drawLine(QPointF(16, 16), QPointF(16, 7));
    p.drawLine(QPointF(16, 16), QPointF(22, 19));
}

void palette(QPainter& p) {
    p.setBrush(QColor(220, 180, 130));
    p.drawEllipse(QRectF(3, 5, 26, 22));
    const QColor dabs[] = {kRed, kGreen, kBlue, kYellow};
    const QPointF places[] = {{10, 12}, {17, 10}, {23, 14}, {11, 20}};
    // The dabs are drawn without an outline.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        p.setBrush(dabs[i]);
        p.drawEllipse(places[i], 3, 3);
    }
}

// A disc of the background colour, outlined in the current pen, then the text in white bold
// 20-unit type, centred on the whole grid.
void letter(QPainter& p, const QString& text, const QColor& background) {
    p.setBrush(background);
    p.drawEllipse(QPointF(16, 16), 13, 13);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(20);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, kGrid, kGrid), Qt::AlignCenter, text);
}

void folder(QPainter& p) {
    p.setBrush(kYellow);
    p.drawRect(QRectF(3, 8, 10, 5));
    p.drawRect(QRectF(3, 11, 26, 17));
}

void newspaper(QPainter& p) {
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5, 3, 22, 26));
    p.setPen(QPen(kInk, 3));
    p.drawLine(QPointF(9, 9), QPointF(23, 9));
    p.setPen(QPen(kInk, 1.5));
    for (int line = 0; line < 4; ++line)
        p.drawLine(QPointF(9, 15 + line * 3.5), QPointF(23, 15 + line * 3.5));
}

void restoring(QPainter& p) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kGreen, 3));
    // Qt measures arc angles in sixteenths of a degree: the arc starts at the top and turns 270
    // degrees, and the arrowhead sits at its start.
    p.drawArc(QRectF(6, 6, 20, 20), 90 * 16, 270 * 16);
    const QPointF head[] = {{16, 1}, {22, 6}, {16, 11}};
    p.setBrush(kGreen);
    p.setPen(Qt::NoPen);
    p.drawPolygon(head, 3);
}

void globe(QPainter& p) {
    p.setBrush(kBlue.lighter(130));
    p.drawEllipse(QPointF(16, 16), 13, 13);
    p.setBrush(Qt::NoBrush);
    // A narrow ellipse and two crossing lines draw meridian and equator over the disc.
    p.drawEllipse(QPointF(16, 16), 6, 13);
    p.drawLine(QPointF(3, 16), QPointF(29, 16));
    p.drawLine(QPointF(16, 3), QPointF(16, 29));
}

void envelope(QPainter& p) {
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3, 7, 26, 18));
    // The flap runs from both top corners down to (16, 18).
    p.drawPolyline(QPolygonF({{3, 7}, {16, 18}, {29, 7}}));
}

void speechBubbles(QPainter& p) {
    p.setBrush(kYellow);
    p.drawRoundedRect(QRectF(2, 4, 20, 13), 4, 4);
    p.setBrush(kGreen);
    p.drawRoundedRect(QRectF(10, 14, 20, 13), 4, 4);
}

// Petals in turning colours around a middle: a kaleidoscope seen from the front.
void kaleidoscope(QPainter& p, const QPointF& middle, double radius) {
    // Twelve petals, one every 30 degrees, with colours repeating every four, so petals 0, 4 and 8
    // are red. Each petal reaches from the radius in to a quarter of it, and the white middle of
    // 0.3 of the radius covers the inner ends. The pen width grows with the radius, e.g. 14 gives
    // 0.29 units and 70 gives about 1.46 pixels.
    const QColor petals[] = {kRed, kYellow, kGreen, kBlue};
    p.setPen(QPen(QColor(255, 255, 255, 160), radius / 48));
    for (int petal = 0; petal < 12; ++petal) {
        p.save();
        p.translate(middle);
        p.rotate(petal * 30);
        p.setBrush(petals[petal % 4]);
        p.drawEllipse(QRectF(-radius * 0.16, -radius, radius * 0.32, radius * 0.75));
        p.restore();
    }
    p.setBrush(Qt::white);
    p.drawEllipse(middle, radius * 0.3, radius * 0.3);
}

void logo(QPainter& p) {
    // The gradient fills the whole square, so the logo, unlike the icons, has no transparent
    // corners.
    QRadialGradient background(QPointF(16, 16), 16);
    background.setColorAt(0, QColor(30, 40, 110));
    background.setColorAt(1, QColor(5, 5, 30));
    p.fillRect(QRectF(0, 0, kGrid, kGrid), background);
    kaleidoscope(p, QPointF(16, 16), 14);
    QFont font = p.font();
    font.setBold(true);
    // Six grid units, which is 18 pixels at the logo's 96-pixel side.
    font.setPixelSize(6);
    p.setFont(font);
    p.setPen(kBlue.darker(160));
    p.drawText(QRectF(0, 0, kGrid, kGrid), Qt::AlignCenter, "K");
}

} // namespace

// Indices follow the dialog's tab order, and any index from 9 up gets the last picture.
QIcon pagePicture(std::size_t pageIndex) {
    switch (pageIndex) {
    case 0: return QIcon(drawn(gear));
    case 1: return QIcon(drawn(camera));
    case 2: return QIcon(drawn(bulb));
    case 3: return QIcon(drawn(checker));
    case 4: return QIcon(drawn(tunnel));
    case 5: return QIcon(drawn(cube));
    case 6: return QIcon(drawn(clockFace));
    case 7: return QIcon(drawn(palette));
    case 8: return QIcon(drawn([](QPainter& p) { letter(p, "?", kGreen); }));
    default: return QIcon(drawn([](QPainter& p) { letter(p, "i", kBlue); }));
    }
}

QIcon folderPicture() { return QIcon(drawn(folder)); }

QIcon colourPicture() { return QIcon(drawn(palette)); }

QIcon newsPicture() { return QIcon(drawn(newspaper)); }

// 48 pixels, so the grid is scaled by 1.5.
QPixmap restoreDefaultsPicture() { return drawn(restoring, 48); }

QPixmap cubeLogoPicture() {
    constexpr int kLogoSide = 96;
    return drawn(logo, kLogoSide);
}

// Painted straight onto a 640 by 400 pixmap, not on the 32-unit grid. The sky gradient covers
// every pixel, so no transparent fill is needed.
QPixmap aboutPicture() {
    constexpr int kWidth = 640, kHeight = 400;
    QPixmap picture(kWidth, kHeight);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0, QColor(10, 15, 60));
    sky.setColorAt(1, QColor(60, 20, 90));
    painter.fillRect(picture.rect(), sky);
    // The tunnel: rings that narrow towards a point left of the middle.
    painter.setBrush(Qt::NoBrush);
    for (int ring = 0; ring < 14; ++ring) {
        // Ring size grows with the square of the ring number: ring 0 is 40 and ring 13 is 40 + 169
        // × 3.2 = 580.8, drawn 1.2 times as wide and 0.8 times as high, so the outer rings pass
        // the picture's edges. Red rises from 90 to 210, blue falls from 255 to 151, and opacity
        // grows from 90 to 194.
        const double size = 40 + ring * ring * 3.2;
        painter.setPen(QPen(QColor(90 + ring * 10, 120, 255 - ring * 8, 90 + ring * 8), 2));
        painter.drawEllipse(QPointF(230, 200), size * 1.2, size * 0.8);
    }
    kaleidoscope(painter, QPointF(230, 200), 70);
    QFont title = painter.font();
    title.setBold(true);
    title.setPixelSize(56);
    painter.setFont(title);
    painter.setPen(Qt::white);
    // The title and the two subtitle lines lie between x 330 and 634 and between y 120 and 250,
    // leaving the lower part of the picture free.
    painter.drawText(QRectF(330, 120, 300, 70), Qt::AlignLeft | Qt::AlignVCenter, "Kaleidon");
    QFont subtitle = painter.font();
    subtitle.setBold(false);
    subtitle.setPixelSize(17);
    painter.setFont(subtitle);
    painter.setPen(QColor(200, 200, 255));
    painter.drawText(QRectF(334, 190, 300, 60), Qt::AlignLeft | Qt::AlignTop,
                     "a tunnel of light, a cube\nand a clock for your screen");
    return picture;
}

QIcon webSitePicture() { return QIcon(drawn(globe)); }

QIcon mailPicture() { return QIcon(drawn(envelope)); }

QIcon forumsPicture() { return QIcon(drawn(speechBubbles)); }

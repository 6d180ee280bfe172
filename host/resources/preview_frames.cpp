// Draws the preview pictures at build time: frames of a twisting tunnel, 160 by 128 pixels,
// written as frame_1.jpg to frame_116.jpg into the folder given on the command line.
#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QString>
#include <QTextStream>
#include <algorithm>
#include <cmath>

namespace {

// Frame numbers run from 0 to 115, giving phases from 0 up to 115/116.
constexpr int kFrameCount = 116;
constexpr int kWidth = 160;
constexpr int kHeight = 128;
constexpr int kRings = 18;
constexpr int kSides = 8;
// Each ring is 0.82 of the one outside it. At phase 0, ring 0 has radius 1.1*160 = 176 and ring 1
// about 144.
constexpr double kRingShrink = 0.82;
constexpr double kPi = 3.14159265358979323846;

// Places eight corners on an ellipse whose vertical axis is 0.8 of the horizontal. turn rotates
// the first corner.
QPolygonF ring(QPointF centre, double radius, double turn) {
    QPolygonF polygon;
    for (int side = 0; side < kSides; ++side) {
        const double angle = turn + 2 * kPi * side / kSides;
        polygon << centre + QPointF(radius * std::cos(angle), radius * 0.8 * std::sin(angle));
    }
    return polygon;
}

// Rings drawn from the outside in; moving the phase makes the tunnel fly forwards and twist.
QImage drawFrame(int frame) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double phase = static_cast<double>(frame) / kFrameCount;
    for (int k = 0; k < kRings; ++k) {
        // Depth grows by two rings over the sequence, so each ring shrinks by 0.82 squared, about
        // 0.67, from the first frame to the last.
        const double depth = k + 2 * phase;
        const double radius = 1.1 * kWidth * std::pow(kRingShrink, depth);
        const double sway = 2 * kPi * phase + 0.35 * k;
        const QPointF centre(kWidth / 2.0 + 12 * std::sin(sway),
                             kHeight / 2.0 + 8 * std::cos(sway));
        // Hue goes once around the colour wheel over the sequence and steps 23 degrees per ring.
        // For example, frame 58 ring 2 gives 180+46 = 226.
        const int hue = static_cast<int>(360 * phase + 23 * k) % 360;
        // Inner rings darken by 11 per ring. Ring 17 gets 255-187 = 68, so the floor of 40 is not
        // reached with 18 rings.
        const int value = std::max(40, 255 - 11 * k);
        painter.setBrush(QColor::fromHsv(hue, 210, value));
        // Each smaller ring is drawn over the middle of the one before. The rotation grows by 0.12
        // radians per unit of depth, plus a slow turn with the phase.
        painter.drawPolygon(ring(centre, radius, 0.12 * depth + 2 * kPi * phase / kSides));
    }
    return image;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // Exit code 2 means a wrong argument count; 1 means a file that cannot be written.
    if (argc != 2) {
        QTextStream(stderr) << "usage: preview_frames FOLDER\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (int frame = 1; frame <= kFrameCount; ++frame) {
        const QString file = QStringLiteral("%1/frame_%2.jpg").arg(folder).arg(frame);
        // Files are numbered from 1 while frames are drawn from 0, each saved as a JPEG at quality
        // 85.
        if (!drawFrame(frame - 1).save(file, "JPG", 85)) {
            QTextStream(stderr) << "preview_frames: cannot write " << file << "\n";
            return 1;
        }
    }
    return 0;
}

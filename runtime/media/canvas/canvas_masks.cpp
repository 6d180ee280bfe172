/*
 * Keeps one bit per pixel for each canvas, set where the pixel's RGB differs from the mask colour,
 * in rows of maskRowWords_ 32-bit words with bit 31 as a word's leftmost pixel. ensureMasks builds
 * the whole array on first need, damage rebuilds the part a drawing touched, and collide and
 * rect_collide look for set bits shared by both shapes. Both tests first compare boxes whose
 * positions are taken relative to each canvas's handle, and ignore alpha throughout.
 */
#include "media/canvas/canvas.h"

#include "core/boundary/error_channel.h"

#include <algorithm>

namespace {

// Bit 31 of a mask word is the word's first pixel.
uint32_t fromPosition(int k) { return 0xFFFFFFFFu >> k; }
// Pixels 0 through k of a word; fromPosition gives pixels k through 31.
uint32_t toPosition(int k) { return 0xFFFFFFFFu << (31 - k); }

// Rounds toward minus infinity, so a rectangle starting left of the canvas maps to a negative
// word: -1 and -32 give -1, -33 gives -2.
int floorDiv32(int value) { return value >= 0 ? value / 32 : -((31 - value) / 32); }

} // namespace

void gxCanvas::updateBitMask(const CanvasRect& r) {
    if (r.empty() || masks_.empty()) return;
    if (!lock()) return;
    const uint32_t key = getMask() & 0x00FFFFFF;
    const int firstWord = floorDiv32(r.left);
    // Rounds up: the words from firstWord to endWord cover every pixel of the rectangle, and each
    // is rebuilt whole from its 32 pixels, so a rectangle need not start on a word boundary.
    const int endWord = floorDiv32(r.right + 31);
    for (int y = r.top; y < r.bottom; ++y) {
        for (int word = firstWord; word < endWord; ++word) {
            if (y < 0 || y >= bounds_.bottom || word < 0 || word >= maskRowWords_) {
                reportError("gxCanvas::updateBitMask dest out of range");
                continue;
            }
            uint32_t bits = 0;
            // Bits for pixels past the canvas's right edge stay 0.
            const int end = std::min(word * 32 + 32, bounds_.right);
            for (int x = word * 32; x < end; ++x) {
                if ((format_.point(pixelAddress(x, y)) & 0x00FFFFFF) != key)
                    bits |= 0x80000000u >> (x - word * 32);
            }
            masks_[y * maskRowWords_ + word] = bits;
        }
    }
    unlock();
}

// A damaged rectangle may reach past the canvas (a movie drawn partly outside its
// buffer): only the part on the canvas has mask words to rebuild.
void gxCanvas::damage(const CanvasRect& r) {
    ++modCount_;
    updateMasksOver({std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, bounds_.right),
                     std::min(r.bottom, bounds_.bottom)});
}

void gxCanvas::ensureMasks() {
    if (!masks_.empty()) return;
    // The array must exist before updateBitMask, which does nothing on an empty one.
    masks_.assign(static_cast<size_t>(bounds_.bottom) * maskRowWords_, 0);
    updateBitMask(bounds_);
}

const uint32_t* gxCanvas::getMaskRow(int y) const {
    if (masks_.empty() || y < 0 || y >= bounds_.bottom) return nullptr;
    return &masks_[y * maskRowWords_];
}

bool gxCanvas::collide(int x1, int y1, gxCanvas* other, int x2, int y2, bool solid) {
    // Left edges without handles, in 64 bits so that position minus handle cannot overflow.
    const long long a = 1LL * x1 - handleX_;
    const long long b = 1LL * x2 - other->handleX_;
    if (b >= a + getWidth() || a >= b + other->getWidth()) return false;
    const long long ay = 1LL * y1 - handleY_;
    const long long by = 1LL * y2 - other->handleY_;
    if (by >= ay + getHeight() || ay >= by + other->getHeight()) return false;
    // Solid tests stop at the overlapping boxes and never build masks.
    if (solid) return true;

    ensureMasks();
    other->ensureMasks();

    // p is the canvas further left, so offset, q's left edge in p's columns, is never negative.
    // With offset 40, w0 is 1 and shift 8: q's word 0 covers p's columns 40 to 71, its first 24
    // pixels landing in p's word 1 and the last 8 carried into word 2.
    const bool thisFirst = a <= b;
    gxCanvas* p = thisFirst ? this : other;
    gxCanvas* q = thisFirst ? other : this;
    const long long pLeft = thisFirst ? a : b, pTop = thisFirst ? ay : by;
    const long long qLeft = thisFirst ? b : a, qTop = thisFirst ? by : ay;

    const long long end = std::min(pLeft + p->getWidth(), qLeft + q->getWidth());
    const long long firstRow = std::max(pTop, qTop);
    const long long endRow = std::min(pTop + p->getHeight(), qTop + q->getHeight());
    const int offset = static_cast<int>(qLeft - pLeft);
    const int shift = offset % 32;
    const int w0 = offset / 32;
    // span is the last shared column in p's columns; last keeps only pixels up to it in the final
    // word.
    const int span = static_cast<int>(end - pLeft - 1);
    const int words = span / 32 - w0 + 1;
    const uint32_t last = toPosition(span % 32);

    // The words read stay inside the mask arrays; the checks guard that invariant.
    auto word = [](const gxCanvas* canvas, long long index, uint32_t& out) {
        if (index < 0) {
            reportError("gxCanvas::collide row underflow");
            return false;
        }
        if (index >= static_cast<long long>(canvas->masks_.size())) {
            reportError("gxCanvas::collide row overflow");
            return false;
        }
        out = canvas->masks_[index];
        return true;
    };

    for (long long y = firstRow; y < endRow; ++y) {
        const long long pRow = (y - pTop) * p->maskRowWords_ + w0;
        const long long qRow = (y - qTop) * q->maskRowWords_;
        uint32_t carry = 0;
        for (int j = 0; j < words; ++j) {
            uint32_t pw, qw;
            // A read outside either array reports an error and counts as no collision.
            if (!word(p, pRow + j, pw) || !word(q, qRow + j, qw)) return false;
            uint32_t hit = pw & (carry | (qw >> shift));
            if (j == words - 1) hit &= last;
            if (hit) return true;
            carry = shift ? qw << (32 - shift) : 0;
        }
    }
    return false;
}

bool gxCanvas::rect_collide(int x, int y, int rx, int ry, int rw, int rh, bool solid) {
    const long long a = 1LL * x - handleX_;
    const long long right = a + getWidth();
    const long long rectRight = 1LL * rx + rw;
    if (rx >= right || a >= rectRight) return false;
    const long long b = 1LL * y - handleY_;
    const long long rectBottom = 1LL * ry + rh;
    if (ry >= b + getHeight() || b >= rectBottom) return false;
    if (solid) return true;

    const long long l = std::max<long long>(rx, a);
    const long long r = std::min(rectRight, right);
    const long long t = std::max<long long>(ry, b);
    const long long bottom = std::min(b + getHeight(), rectBottom);

    ensureMasks();
    // f and g are the words holding the first and last shared columns: shared columns 5 to 39 give
    // f 0, g 1, lm pixels 5 to 31 and rm pixels 0 to 7.
    const int f = static_cast<int>((l - a) / 32);
    const int g = static_cast<int>((r - a - 1) / 32);
    uint32_t lm = fromPosition(static_cast<int>((l - a) % 32));
    const uint32_t rm = toPosition(static_cast<int>((r - a - 1) % 32));
    if (f == g) lm &= rm;
    for (long long row = t; row < bottom; ++row) {
        const uint32_t* words = &masks_[(row - b) * maskRowWords_];
        if (words[f] & lm) return true;
        // Words between the end words lie wholly inside the rectangle.
        for (int k = f + 1; k < g; ++k)
            if (words[k]) return true;
        if (f != g && (words[g] & rm)) return true;
    }
    return false;
}

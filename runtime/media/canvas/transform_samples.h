#pragma once

#include <cstdint>

class gxCanvas;
struct CanvasMatrix;

// Where the pixels of a transformed canvas read its source, row by row: the centre of each
// destination pixel mapped back through the matrix. Points are fixed point, 32.32: the
// whole pixel (floored) in the high word, the fraction in the low one. The points of a row
// lie one step apart, and the rows' first points too, so that a pixel costs integer
// additions only, as fast under emulation as natively; 32 bits of fraction keep 65535
// steps within a 65536th of a pixel of the exact point.
namespace transform_samples {

using Fixed = int64_t;

inline int wholePixel(Fixed at) { return static_cast<int>(at >> 32); }
// The fraction in whole 256ths.
inline uint32_t weightOf(Fixed at) { return static_cast<uint32_t>(at) >> 24; }

// The samples of one destination row: pixel j reads the source at (u + j du, v + j dv),
// counted from the corner of its viewport.
struct RowSamples {
    Fixed u, v, du, dv;
    void skip(int pixels) {
        u += pixels * du;
        v += pixels * dv;
    }
};

// The pixels [first, end) of a row.
struct PixelRun {
    int first, end;
    bool empty() const { return first >= end; }
};

// floor((n + i k) / d) for d > 0 and the rows i = 0, 1, 2, ... in turn: one division at the
// start, additions after.
class RowQuotient {
public:
    RowQuotient(Fixed n, Fixed k, Fixed d);
    Fixed value() const { return quotient_; }
    void next() {
        quotient_ += stepQuotient_;
        remainder_ += stepRemainder_;
        if (remainder_ >= divisor_) {
            remainder_ -= divisor_;
            ++quotient_;
        }
    }

private:
    Fixed divisor_;
    Fixed quotient_, remainder_;
    Fixed stepQuotient_, stepRemainder_;
};

// The pixels of row after row at which one coordinate of the samples lies in
// [low, high): on row i the coordinate is start + i rowStep + j step at pixel j. The
// values of a row move one way, so the pixels inside form one run.
class CoordinateRun {
public:
    CoordinateRun(Fixed start, Fixed rowStep, Fixed step, Fixed low, Fixed high);
    PixelRun run(int count) const;
    void next();

private:
    bool stepped_; // step != 0: the run's ends are quotients; else the row is in or out
    Fixed value_, rowStep_, low_, high_;
    RowQuotient first_, end_;
    int offset_; // added to both quotients
};

// The samples of a transformation from its matrix (which has an inverse), the source's
// handle and the destination's handle. A point of a canvas reads the pixel at itself plus
// the origin. Filtered samples look half a pixel up and left, where the four pixels to
// blend begin, and a 512th of a pixel on, so that the blend's weights (whole 256ths) are
// rounded, not cut; they may begin on the ring of mask colour up and left of the viewport.
class RowScan {
public:
    RowScan(gxCanvas& dest, gxCanvas& source, const CanvasMatrix& m, int handleX, int handleY,
            bool filter);

    // The current row's samples from its pixel 0, and its pixels whose samples lie inside
    // the viewport (filtered: the viewport and its ring).
    const RowSamples& samples() const { return samples_; }
    PixelRun inside() const;
    // The pixels inside as far as u alone tells.
    PixelRun columns() const { return u_.run(width_); }
    void next();

private:
    struct Start;
    static Start startOf(gxCanvas& dest, gxCanvas& source, const CanvasMatrix& m, int handleX,
                         int handleY, bool filter);
    RowScan(int width, const Start& start);

    int width_;
    RowSamples samples_;
    Fixed rowStepU_, rowStepV_;
    CoordinateRun u_, v_;
};

// A run of samples walked through memory: the address of the pixel that holds the sample
// and the fractions of u and v. The points are those of RowSamples (a 64-bit step is a step
// of whole pixels plus the carry out of the fraction), in fewer registers. Addresses are
// stepped as unsigned numbers: past the run's end they may point anywhere.
class SampleWalk {
public:
    SampleWalk(const RowSamples& s, const void* corner, int bytes, int pitch)
        : at_(reinterpret_cast<uintptr_t>(corner) +
              static_cast<uintptr_t>(wholePixel(s.v)) * pitch +
              static_cast<uintptr_t>(wholePixel(s.u)) * bytes),
          fractionU_(static_cast<uint32_t>(s.u)), fractionV_(static_cast<uint32_t>(s.v)),
          stepU_(static_cast<uint32_t>(s.du)), stepV_(static_cast<uint32_t>(s.dv)),
          whole_(static_cast<uintptr_t>(wholePixel(s.du)) * bytes +
                 static_cast<uintptr_t>(wholePixel(s.dv)) * pitch),
          bytes_(bytes), pitch_(pitch) {}

    template <typename T> const T* at() const { return reinterpret_cast<const T*>(at_); }
    uint32_t weightU() const { return weightOf(fractionU_); }
    uint32_t weightV() const { return weightOf(fractionV_); }
    void next() {
        fractionU_ += stepU_;
        fractionV_ += stepV_;
        at_ += whole_ + (fractionU_ < stepU_ ? bytes_ : 0) + (fractionV_ < stepV_ ? pitch_ : 0);
    }

private:
    uintptr_t at_;
    uint32_t fractionU_, fractionV_;
    const uint32_t stepU_, stepV_;
    const uintptr_t whole_;
    const uintptr_t bytes_, pitch_;
};

} // namespace transform_samples

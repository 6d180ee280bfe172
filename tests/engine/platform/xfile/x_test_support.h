#pragma once

#include "platform/xfile/x_file.h"
#include "x_files.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

// A data block as a test expects it: values appended in the machine's byte order.
class DataBytes {
public:
    DataBytes& dwords(std::initializer_list<uint32_t> values) { return put(values); }
    DataBytes& words(std::initializer_list<uint16_t> values) { return put(values); }
    DataBytes& uchars(std::initializer_list<uint8_t> values) { return put(values); }
    DataBytes& floats(std::initializer_list<float> values) { return put(values); }
    DataBytes& real(double value) { return put({value}); }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    template <typename T> DataBytes& put(std::initializer_list<T> values) {
        for (T value : values) {
            const size_t at = bytes_.size();
            bytes_.resize(at + sizeof value);
            std::memcpy(bytes_.data() + at, &value, sizeof value);
        }
        return *this;
    }

    std::vector<uint8_t> bytes_;
};

// Reads a data block; past its end every read gives 0 and the reader is no longer ok.
class DataReader {
public:
    explicit DataReader(const std::vector<uint8_t>& data) : data_(data) {}

    uint32_t dword() { return take<uint32_t>(); }
    float real() { return take<float>(); }
    void skip(uint64_t bytes) {
        if (bytes > data_.size() - at_) ok_ = false;
        at_ = ok_ ? at_ + static_cast<size_t>(bytes) : data_.size();
    }
    bool ok() const { return ok_; }
    bool atEnd() const { return ok_ && at_ == data_.size(); }

private:
    template <typename T> T take() {
        T value{};
        if (sizeof value > data_.size() - at_) {
            ok_ = false;
            at_ = data_.size();
            return value;
        }
        std::memcpy(&value, data_.data() + at_, sizeof value);
        at_ += sizeof value;
        return value;
    }

    const std::vector<uint8_t>& data_;
    size_t at_ = 0;
    bool ok_ = true;
};

XFileResult parseBytes(const std::vector<uint8_t>& bytes);
XFileResult parseText(const std::string& text);

// "3D82AB44-62DA-11cf-AB39-0020AF71E433", read by the test itself.
XGuid guidOf(const std::string& text);

// Everything a file holds, as text: names, templates, data bytes, strings, children, and
// what each reference resolves to. Equal descriptions mean equal files.
std::string describe(const XDataObject& object, const std::string& indent = "");
std::string describe(const XFile& file);

// The first child object of a template among an object's children (null if none).
const XDataObject* childOf(const XDataObject& object, const XGuid& templateId);

// Whether the data of an object of a standard template that the model reader reads is
// exactly as long as its own counts say, its strings indices valid. True for others.
bool holdsItsLayout(const XDataObject& object);

// A small scene with what a model reader meets: a material with a texture, a frame tree
// with matrices, a mesh with a material list (a reference and an inline material),
// texture coordinates, normals and vertex colours, and an animation set whose animations
// name frames.
XFileSpec sceneSpec();

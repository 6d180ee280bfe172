/*
 * Defines the 16-byte identifier that .x files give templates and objects, equality over all of
 * its fields, and compile-time constants for the identifiers of the standard templates. Three
 * helpers build most of the constants from their first three groups, each helper supplying a fixed
 * eight-byte tail; one constant is written out whole. Only equality is defined here, so an ordered
 * container of these identifiers needs a separate comparator, such as the registry's IdOrder.
 */
#pragma once

#include <cstdint>

// A template or object identifier as .x files write it: <data1-data2-data3-data4>, the
// first two bytes of data4 in the fourth group.
struct XGuid {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    uint8_t data4[8] = {};
};

// Two identifiers are equal only when all sixteen bytes match: the tail is checked byte by byte
// first, then the three leading groups. Because it is constexpr, it can compare the constants
// below at compile time.
constexpr bool operator==(const XGuid& a, const XGuid& b) {
    for (int i = 0; i < 8; ++i)
        if (a.data4[i] != b.data4[i]) return false;
    return a.data1 == b.data1 && a.data2 == b.data2 && a.data3 == b.data3;
}
// Defined as the negation of == so that the two can never disagree.
constexpr bool operator!=(const XGuid& a, const XGuid& b) { return !(a == b); }

// The identifiers of the standard templates that every .x file may use without declaring
// them. Model readers tell data objects apart by these, never by template names.
namespace xTemplates {

// Most standard identifiers share one of two tails.
constexpr XGuid firstSeries(uint32_t data1, uint16_t data2, uint16_t data3) {
    // Callers give only data1 to data3 and the eight tail bytes are fixed, so constants of one
    // series differ only in their leading groups.
    return {data1, data2, data3, {0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33}};
}
constexpr XGuid secondSeries(uint32_t data1, uint16_t data2, uint16_t data3) {
    return {data1, data2, data3, {0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3}};
}
// A third fixed tail, used by the last four constants below.
constexpr XGuid propertySeries(uint32_t data1, uint16_t data2, uint16_t data3) {
    return {data1, data2, data3, {0x82, 0xC0, 0x00, 0xA0, 0xC9, 0x69, 0x72, 0x71}};
}

constexpr XGuid Header = firstSeries(0x3D82AB43, 0x62DA, 0x11CF);
constexpr XGuid Vector = firstSeries(0x3D82AB5E, 0x62DA, 0x11CF);
constexpr XGuid Coords2d = secondSeries(0xF6F23F44, 0x7686, 0x11CF);
constexpr XGuid Matrix4x4 = secondSeries(0xF6F23F45, 0x7686, 0x11CF);
constexpr XGuid ColorRGBA = secondSeries(0x35FF44E0, 0x6C7C, 0x11CF);
constexpr XGuid ColorRGB = secondSeries(0xD3E16E81, 0x7835, 0x11CF);
constexpr XGuid IndexedColor = secondSeries(0x1630B820, 0x7842, 0x11CF);
constexpr XGuid Boolean = secondSeries(0x4885AE61, 0x78E8, 0x11CF);
constexpr XGuid Boolean2d = secondSeries(0x4885AE63, 0x78E8, 0x11CF);
constexpr XGuid MaterialWrap = secondSeries(0x4885AE60, 0x78E8, 0x11CF);
constexpr XGuid TextureFilename = secondSeries(0xA42790E1, 0x7810, 0x11CF);
constexpr XGuid Material = firstSeries(0x3D82AB4D, 0x62DA, 0x11CF);
constexpr XGuid MeshFace = firstSeries(0x3D82AB5F, 0x62DA, 0x11CF);
constexpr XGuid MeshFaceWraps = secondSeries(0x4885AE62, 0x78E8, 0x11CF);
constexpr XGuid MeshTextureCoords = secondSeries(0xF6F23F40, 0x7686, 0x11CF);
constexpr XGuid MeshMaterialList = secondSeries(0xF6F23F42, 0x7686, 0x11CF);
constexpr XGuid MeshNormals = secondSeries(0xF6F23F43, 0x7686, 0x11CF);
constexpr XGuid MeshVertexColors = secondSeries(0x1630B821, 0x7842, 0x11CF);
constexpr XGuid Mesh = firstSeries(0x3D82AB44, 0x62DA, 0x11CF);
constexpr XGuid FrameTransformMatrix = secondSeries(0xF6F23F41, 0x7686, 0x11CF);
constexpr XGuid Frame = firstSeries(0x3D82AB46, 0x62DA, 0x11CF);
constexpr XGuid FloatKeys = secondSeries(0x10DD46A9, 0x775B, 0x11CF);
constexpr XGuid TimedFloatKeys = secondSeries(0xF406B180, 0x7B3B, 0x11CF);
constexpr XGuid AnimationKey = secondSeries(0x10DD46A8, 0x775B, 0x11CF);
constexpr XGuid AnimationOptions = secondSeries(0xE2BF56C0, 0x840F, 0x11CF);
constexpr XGuid Animation = firstSeries(0x3D82AB4F, 0x62DA, 0x11CF);
constexpr XGuid AnimationSet = firstSeries(0x3D82AB50, 0x62DA, 0x11CF);
constexpr XGuid InlineData = firstSeries(0x3A23EEA0, 0x94B1, 0x11D0);
constexpr XGuid Url = firstSeries(0x3A23EEA1, 0x94B1, 0x11D0);
// Written out whole because its tail matches none of the three series.
constexpr XGuid ProgressiveMesh = {
    0x8A63C360, 0x997D, 0x11D0, {0x94, 0x1C, 0x00, 0x80, 0xC8, 0x0C, 0xFA, 0x7B}};
constexpr XGuid Guid = secondSeries(0xA42790E0, 0x7810, 0x11CF);
constexpr XGuid StringProperty = propertySeries(0x7F0F21E0, 0xBFE1, 0x11D1);
constexpr XGuid PropertyBag = propertySeries(0x7F0F21E1, 0xBFE1, 0x11D1);
constexpr XGuid ExternalVisual = propertySeries(0x98116AA0, 0xBDBA, 0x11D1);
constexpr XGuid RightHanded = propertySeries(0x7F5D5EA0, 0xD53A, 0x11D1);

} // namespace xTemplates

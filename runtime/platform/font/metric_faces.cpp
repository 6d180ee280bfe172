#include "platform/font/metric_faces.h"

#include <strings.h>

namespace {

struct MetricFace {
    const char* windowsName;
    const char* family;
};

// Helvetica and Times are the names Windows itself sends to Arial and Times New Roman.
constexpr MetricFace metricFaces[] = {
    {"arial", "Liberation Sans"},
    {"arial narrow", "Liberation Sans Narrow"},
    {"courier", "Liberation Mono"},
    {"courier new", "Liberation Mono"},
    {"helvetica", "Liberation Sans"},
    {"times", "Liberation Serif"},
    {"times new roman", "Liberation Serif"},
};

} // namespace

const char* metricCompatibleFamily(const std::string& windowsName) {
    for (const MetricFace& face : metricFaces)
        if (strcasecmp(face.windowsName, windowsName.c_str()) == 0) return face.family;
    return nullptr;
}

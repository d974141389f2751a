/*
 * Maps world points on a chosen z plane to integer device points, using one scale per axis and an
 * origin that slides with z. The constructor goes through CalcExtents, which derives scales and
 * shifts and ends in CalcZOrigin. SetZ repeats only that last step, because the scales do not
 * depend on z.
 */
#include "graphics/drawing/MDC3D.h"

#include <cmath>

namespace {

// Device offsets stay within this magnitude, so that NaN or huge world values never overflow.
constexpr double kDeviceLimit = 1 << 30;

int Trunc(double v) {
    // Tested first, since fmin drops a NaN and would return the limit instead.
    if (std::isnan(v))
        return 0;
    return static_cast<int>(std::trunc(std::fmax(-kDeviceLimit, std::fmin(kDeviceLimit, v))));
}

} // namespace

MDC3D::MDC3D(CDC* source, const CRect& rect, const FRect3D& dataBox, double zPlane, BYTE zMax, BYTE left,
             double fx, double fy) {
    if (source) {
        if (!Attach(source->m_hDC))
            return;
        // Set only once the handle is attached, because the destructor detaches whenever it is
        // set.
        sourceDC = source;
    }
    if (dataBox.right - dataBox.left <= 0 || dataBox.top - dataBox.bottom <= 0)
        return;
    box = dataBox;
    deviceRect = rect;
    z = zPlane;
    zMaxFront = zMax;
    depthLeft = left;
    frontFx = fx;
    frontFy = fy;
    CalcExtents();
}

MDC3D::~MDC3D() {
    // The handle belongs to the source context.
    if (sourceDC)
        Detach();
}

void MDC3D::CalcExtents() {
    const int w = deviceRect.right - deviceRect.left;
    const int h = deviceRect.bottom - deviceRect.top;
    const int faceW = Trunc(w * frontFx);
    const int faceH = Trunc(h * frontFy);
    const double depth = box.z1 - box.z0;
    // A width of 200 with frontFx 0.75 and a depth of 10 leaves 50 units, so 5 for each unit of z.
    xShift = (w - faceW) / depth;
    yShift = (h - faceH) / depth;
    if (depthLeft == 1)
        xShift = -xShift;
    xScale = faceW / (box.right - box.left);
    yScale = faceH / (box.top - box.bottom);
    CalcZOrigin();
}

void MDC3D::CalcZOrigin() {
    const double dz = zMaxFront ? box.z1 - z : z - box.z0;
    origin.x = deviceRect.left + Trunc(dz * xShift);
    origin.y = deviceRect.bottom - Trunc(dz * yShift);
    if (depthLeft == 1) {
        const int w = deviceRect.right - deviceRect.left;
        // The front face then starts at the right edge and moves left as dz grows.
        origin.x += w - Trunc(w * frontFx);
    }
}

void MDC3D::SetZ(double zPlane) {
    z = zPlane;
    CalcZOrigin();
}

int MDC3D::WPXtoLPX(double x) const {
    return Trunc((x - box.left) * xScale) + origin.x;
}

int MDC3D::WPYtoLPY(double y) const {
    return origin.y - Trunc((y - box.bottom) * yScale);
}

CRect MDC3D::SetBoundingLP(const CRect& r) {
    const CRect previous = deviceRect;
    deviceRect = r;
    return previous;
}

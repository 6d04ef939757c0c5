#include "platform/engine/PlaneClip.hpp"

namespace engine {

// Each edge in turn: keep the corners behind (or on) the plane, and add the point where an edge
// crosses from one side to the other.
std::vector<PlaneClip::Vertex> PlaneClip::keepBehind(const std::vector<Vertex>& polygon, Vec4 plane) {
    std::vector<Vertex> out;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vertex& a = polygon[i];
        const Vertex& b = polygon[(i + 1) % polygon.size()];
        const float da = distance(a.position, plane), db = distance(b.position, plane);
        if (da <= 0) out.push_back(a);
        if ((da < 0 && db > 0) || (da > 0 && db < 0)) {
            const float t = da / (da - db);
            out.push_back({lerp(a.position, b.position, t), a.uv + (b.uv - a.uv) * t});
        }
    }
    return out;
}

}  // namespace engine

#include "vortan/graphic/Vector3D.h"

#include <cmath>
#include <numbers>

void TVector3D::Add(const TVector3D &B, const TVector3D &C)
{
    X = B.X + C.X;
    Y = B.Y + C.Y;
    Z = B.Z + C.Z;
}

void TVector3D::Subtract(const TVector3D &B, const TVector3D &C)
{
    X = B.X - C.X;
    Y = B.Y - C.Y;
    Z = B.Z - C.Z;
}

void TVector3D::Cross(const TVector3D &B, const TVector3D &C)
{
    // B or C may be this vector.
    const float x = B.Y * C.Z - B.Z * C.Y;
    const float y = B.Z * C.X - B.X * C.Z;
    const float z = B.X * C.Y - B.Y * C.X;
    X = x;
    Y = y;
    Z = z;
}

float TVector3D::Length() const { return std::sqrt(X * X + Y * Y + Z * Z); }

void TVector3D::Normalize()
{
    const float L = Length();
    if (!(L > 0)) return;
    X /= L;
    Y /= L;
    Z /= L;
}

namespace {

constexpr double kRad = std::numbers::pi / 180.0;

void Turn(float &A, float &B, float Degrees)
{
    // (a, b) := (cos a - sin b, sin a + cos b)
    const double c = std::cos(Degrees * kRad), s = std::sin(Degrees * kRad);
    const double a = c * A - s * B, b = s * A + c * B;
    A = static_cast<float>(a);
    B = static_cast<float>(b);
}

void RotX(TVector3D &V, float A) { if (A != 0) Turn(V.Y, V.Z, A); }
// About y: x' = cos x + sin z, z' = -sin x + cos z, i.e. the pair (z, x) turned forward.
void RotY(TVector3D &V, float A) { if (A != 0) Turn(V.Z, V.X, A); }
void RotZ(TVector3D &V, float A) { if (A != 0) Turn(V.X, V.Y, A); }

} // namespace

void TVector3D::RotateXYZ(float Ax, float Ay, float Az)
{
    RotX(*this, Ax);
    RotY(*this, Ay);
    RotZ(*this, Az);
}

void TVector3D::RotateZYX(float Ax, float Ay, float Az)
{
    RotZ(*this, Az);
    RotY(*this, Ay);
    RotX(*this, Ax);
}

#pragma once
// Single-precision 3D vectors of the surface plot: sums, differences, cross products and the
// rotations by the view angles.

struct TVector3D {
    float X = 0, Y = 0, Z = 0;

    // a := b + c, a := b - c, a := b x c
    void Add(const TVector3D &B, const TVector3D &C);
    void Subtract(const TVector3D &B, const TVector3D &C);
    void Cross(const TVector3D &B, const TVector3D &C);
    float Length() const;
    // A vector of length 0 stays 0.
    void Normalize();
    // Angles in degrees about x, then y, then z; an angle of exactly 0 is skipped.
    void RotateXYZ(float Ax, float Ay, float Az);
    // The same rotations in the order z, y, x.
    void RotateZYX(float Ax, float Ay, float Az);
};

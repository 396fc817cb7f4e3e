#pragma once
// 4x4 transform in OpenGL's column-major layout: row r, column c is
// m[c * 4 + r], the translation is m[12], m[13], m[14]. Loaded into and read
// back from OpenGL without conversion.

struct Vector;

class Matrix {
public:
    float m[16];

    Matrix() { setIdentity(); }

    void setIdentity();
    // False when the source is singular (see invertMatrix). source may be this.
    bool setInverseOf(const Matrix& source);

    // Column-vector product: (a * b) applied to a point applies b first.
    Matrix operator*(const Matrix& other) const;

    // Each of these post-multiplies, like the matching OpenGL call: the new
    // step acts on a point before the steps already in the matrix.
    void translate(float x, float y, float z);
    void scale(float x, float y, float z);
    void rotateX(float angle);
    void rotateY(float angle);
    void rotateZ(float angle);

    // The rotation of the view from eye towards target: rows s, u and -f
    // with f = normalize(target - eye), s = normalize(f x up), u = s x f.
    // The rest is the identity.
    void setViewRotation(const Vector& eye, const Vector& target, const Vector& up);

    // Multiplies the current OpenGL matrix by the view from eyes towards
    // target: the view rotation, then a translation by -eyes.
    static void lookAt(const Vector& eyes, const Vector& target, const Vector& up);
};

static_assert(sizeof(Matrix) == 64, "Matrix is a plain block of 16 floats");

// Gauss-Jordan elimination choosing the largest pivot of each column. Returns
// false when a column has no non-zero pivot left; *pOut then holds the partial
// elimination. A NaN pivot is not zero. pOut may be &source.
bool invertMatrix(Matrix* pOut, const Matrix& source);

// m * (x, y, z, 1), fourth component dropped (no divide).
Vector transformPoint(Vector v, const Matrix& m);

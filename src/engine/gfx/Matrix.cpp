/*
 * Builds, multiplies and inverts column-major 4x4 matrices and applies them to points. The
 * rotations fill a separate matrix and multiply it on the right, while translate and scale reach
 * the same kind of result by changing columns in place. setInverseOf hands its work to
 * invertMatrix, which eliminates on copies. Only lookAt talks to OpenGL: it needs a current
 * context and changes whichever matrix the current matrix mode selects.
 */
#include "engine/gfx/Matrix.h"

#include <GL/gl.h>

#include <cmath>
#include <utility>

#include "engine/core/math/Vector.h"
#include "engine/gfx/GLCheck.h"

namespace {

// Element at row r, column c.
inline float& at(float* m, int r, int c) {
    return m[c * 4 + r];
}

void swapRows(float* m, int a, int b) {
    for (int c = 0; c < 4; ++c) {
        std::swap(at(m, a, c), at(m, b, c));
    }
}

}  // namespace

void Matrix::setIdentity() {
    for (int i = 0; i < 16; ++i) {
        // The diagonal sits at indices 0, 5, 10 and 15, the multiples of 5.
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    }
}

bool Matrix::setInverseOf(const Matrix& source) {
    return invertMatrix(this, source);
}

Matrix Matrix::operator*(const Matrix& other) const {
    // A separate result keeps both operands intact while sums are formed, so the rotations can
    // assign the product back to *this.
    Matrix result;
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += m[k * 4 + r] * other.m[c * 4 + k];
            }
            result.m[c * 4 + r] = sum;
        }
    }
    return result;
}

void Matrix::translate(float x, float y, float z) {
    // Only the last column changes: it becomes M * (x, y, z, 1).
    for (int r = 0; r < 4; ++r) {
        m[12 + r] += m[r] * x + m[4 + r] * y + m[8 + r] * z;
    }
}

void Matrix::scale(float x, float y, float z) {
    // Column 3 is left alone: the scaling acts on a point before the translation already stored
    // there.
    for (int r = 0; r < 4; ++r) {
        m[r] *= x;
        m[4 + r] *= y;
        m[8 + r] *= z;
    }
}

void Matrix::rotateX(float angle) {
    Matrix r;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // The angle is in radians; a positive one turns +y towards +z.
    r.m[5] = c;
    r.m[6] = s;
    r.m[9] = -s;
    r.m[10] = c;
    *this = *this * r;
}

void Matrix::rotateY(float angle) {
    Matrix r;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // A positive angle turns +z towards +x, which is why the minus sign sits below the diagonal
    // here and above it in the other two rotations.
    r.m[0] = c;
    r.m[2] = -s;
    r.m[8] = s;
    r.m[10] = c;
    *this = *this * r;
}

void Matrix::rotateZ(float angle) {
    Matrix r;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    r.m[0] = c;
    r.m[1] = s;
    r.m[4] = -s;
    r.m[5] = c;
    *this = *this * r;
}

void Matrix::setViewRotation(const Vector& eye, const Vector& target, const Vector& up) {
    const Vector f = normalizeVector(target - eye);
    const Vector s = normalizeVector(crossProduct(f, up));
    // s and f are perpendicular unit vectors, so u needs no normalising. up need not be
    // perpendicular to f, but must not be parallel to it, or f x up has no direction.
    const Vector u = crossProduct(s, f);

    setIdentity();
    m[0] = s.x;
    m[4] = s.y;
    m[8] = s.z;
    m[1] = u.x;
    m[5] = u.y;
    m[9] = u.z;
    m[2] = -f.x;
    m[6] = -f.y;
    m[10] = -f.z;
}

void Matrix::lookAt(const Vector& eyes, const Vector& target, const Vector& up) {
    Matrix m;
    m.setViewRotation(eyes, target, up);
    OQA_GL(glMultMatrixf(m.m));
    OQA_GL(glTranslatef(-eyes.x,-eyes.y,-eyes.z));
}

bool invertMatrix(Matrix* pOut, const Matrix& source) {
    // Work on copies so that pOut may alias source; every row operation is
    // applied to both.
    Matrix a = source;
    // Starts as the identity; the steps that turn a into the identity turn this into the inverse.
    Matrix inv;

    for (int col = 0; col < 4; ++col) {
        // The largest remaining entry of the column becomes the pivot.
        int pivotRow = col;
        for (int r = col + 1; r < 4; ++r) {
            if (std::fabs(at(a.m, r, col)) > std::fabs(at(a.m, pivotRow, col))) {
                pivotRow = r;
            }
        }
        if (pivotRow != col) {
            swapRows(a.m, col, pivotRow);
            swapRows(inv.m, col, pivotRow);
        }

        const float pivot = at(a.m, col, col);
        // The test is exact, so a nearly singular matrix passes and can yield very large entries.
        if (pivot == 0.0f) {
            *pOut = inv;
            return false;
        }

        // Divide the pivot row by the pivot.
        for (int c = 0; c < 4; ++c) {
            at(a.m, col, c) /= pivot;
            at(inv.m, col, c) /= pivot;
        }

        // Clear the column from the other three rows.
        for (int r = 0; r < 4; ++r) {
            if (r == col) {
                continue;
            }
            // Copied before the loop, because the step c == col clears this entry while later
            // columns still need the factor.
            const float factor = at(a.m, r, col);
            for (int c = 0; c < 4; ++c) {
                at(a.m, r, c) -= factor * at(a.m, col, c);
                at(inv.m, r, c) -= factor * at(inv.m, col, c);
            }
        }
    }

    *pOut = inv;
    return true;
}

Vector transformPoint(Vector v, const Matrix& mat) {
    const float* m = mat.m;
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12],
            m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13],
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14]};
}

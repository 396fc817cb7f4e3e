/*
 * Checks the 4x4 matrix class together with transformPoint() and invertMatrix(): element layout,
 * operand order, inversion and the camera rotation. Small helpers build operands from a fresh
 * identity or from literal elements, and two comparison helpers report which element or coordinate
 * differs. The table tests run named cases under SCOPED_TRACE, so a failure says which case it
 * came from. The inversion tests build part of their input with the steps and products that the
 * earlier tests pin down, so when several tests fail, read the layout and product failures first.
 */
#include "engine/gfx/Matrix.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math/Vector.h"
#include "engine/gfx/MathConstants.h"

namespace {

// Elements given row by row, as they are written on paper.
Matrix fromRows(const float (&rows)[4][4]) {
    Matrix m;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Column-major storage: row r, column c lives at c * 4 + r. For example rows[0][3],
            // the x translation, lands in m[12].
            m.m[c * 4 + r] = rows[r][c];
        }
    }
    return m;
}

// Relies on a default Matrix being the identity, so a single step leaves exactly that step's
// matrix. The scaling and rotation helpers below rest on the same rule.
Matrix translation(float x, float y, float z) {
    Matrix m;
    m.translate(x, y, z);
    return m;
}

Matrix scaling(float x, float y, float z) {
    Matrix m;
    m.scale(x, y, z);
    return m;
}

Matrix rotationX(float a) {
    Matrix m;
    m.rotateX(a);
    return m;
}

Matrix rotationY(float a) {
    Matrix m;
    m.rotateY(a);
    return m;
}

Matrix rotationZ(float a) {
    Matrix m;
    m.rotateZ(a);
    return m;
}

// Elements in memory order: column by column.
Matrix fromColumns(const float (&elements)[16]) {
    Matrix m;
    for (int i = 0; i < 16; ++i) {
        m.m[i] = elements[i];
    }
    return m;
}

// A tolerance of 0 asks for equal values, since EXPECT_NEAR accepts a difference up to and
// including the tolerance.
void expectMatrixNear(const Matrix& actual, const Matrix& expected, float tolerance) {
    for (int i = 0; i < 16; ++i) {
        // The index is a memory position: element 13 is row 1, column 3.
        EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << "element " << i;
    }
}

// The default tolerance absorbs the rounding of sine and cosine, such as a quarter turn whose
// cosine is not an exact zero.
void expectVectorNear(const Vector& actual, const Vector& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

TEST(Matrix, ConstructsAsIdentityInColumnMajorOrder) {
    const Matrix m;
    for (int i = 0; i < 16; ++i) {
        // The diagonal is every fifth element. EXPECT_EQ is right here because no arithmetic has
        // touched the values.
        EXPECT_EQ(m.m[i], (i == 0 || i == 5 || i == 10 || i == 15) ? 1.0f : 0.0f) << i;
    }

    Matrix t;
    t.translate(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t.m[13], 2.0f);
    EXPECT_EQ(t.m[14], 3.0f);

    // Starts from a matrix that holds a translation, so setting just the diagonal would not pass.
    t.setIdentity();
    expectMatrixNear(t, Matrix(), 0.0f);
}

TEST(Matrix, TransformPointUsesColumnMajorWithTranslation) {
    // Columns (1,2,3,0) (4,5,6,0) (7,8,9,0) and translation (10,11,12).
    const Matrix general = fromColumns({1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 1});
    // The fourth row is ignored: nothing is divided by w.
    const Matrix projective = fromColumns({1, 0, 0, 5, 0, 1, 0, 5, 0, 0, 1, 5, 0, 0, 0, 5});
    // With the projective matrix, point (1, 2, 3) would get w = 5 + 10 + 15 + 5 = 35, so a
    // division by w could not go unnoticed.
    struct Case {
        const char* name;
        Matrix m;
        Vector point;
        Vector expected;
    };
    const Case cases[] = {
        {"identity", Matrix(), {1.5f, -2.0f, 3.0f}, {1.5f, -2.0f, 3.0f}},
        {"origin picks translation", general, {0, 0, 0}, {10, 11, 12}},
        {"x axis picks first column", general, {1, 0, 0}, {11, 13, 15}},
        {"general", general, {1, 2, 3}, {1 + 8 + 21 + 10, 2 + 10 + 24 + 11, 3 + 12 + 27 + 12}},
        {"no divide", projective, {1, 2, 3}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Exact comparison works because the inputs and sums are small numbers that float holds
        // without rounding.
        EXPECT_EQ(transformPoint(c.point, c.m), c.expected);
    }
}

TEST(Matrix, ProductAppliesRightOperandFirst) {
    struct Case {
        const char* name;
        Matrix a;
        Matrix b;
        Vector point;
        Vector expected;
    };
    // In a * b the right operand meets the point first. Scaling (1, 1, 1) gives (2, 3, 4) and
    // moving it gives (12, 3, 4); moving first gives (11, 1, 1) and scaling that gives (22, 3, 4).
    const Case cases[] = {
        {"translate after scale", translation(10, 0, 0), scaling(2, 3, 4), {1, 1, 1}, {12, 3, 4}},
        {"scale after translate", scaling(2, 3, 4), translation(10, 0, 0), {1, 1, 1}, {22, 3, 4}},
        {"turn after move", rotationZ(HALF_PI), translation(5, 0, 0), {0, 0, 0}, {0, 5, 0}},
        {"move after turn", translation(5, 0, 0), rotationZ(HALF_PI), {1, 0, 0}, {5, 1, 0}},
        {"about x", rotationX(HALF_PI), Matrix(), {0, 1, 0}, {0, 0, 1}},
        {"about y", rotationY(HALF_PI), Matrix(), {0, 0, 1}, {1, 0, 0}},
        {"identity left", Matrix(), translation(1, 2, 3), {0, 0, 0}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Matrix product = c.a * c.b;
        expectVectorNear(transformPoint(c.point, product), c.expected);
        // Also checks the rule itself, apart from the written results: the product must do what b
        // and then a do one after the other.
        expectVectorNear(transformPoint(c.point, product), transformPoint(transformPoint(c.point, c.b), c.a));
    }
}

TEST(Matrix, StepsPostMultiplyLikeTheMatrixStack) {
    // position, then rotation, then scale: a vertex is scaled first.
    Matrix m;
    m.translate(100.0f, 50.0f, 0.0f);
    m.rotateZ(HALF_PI);
    m.scale(2.0f, 2.0f, 1.0f);
    // Traced from the last step back: (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 2, 0) and
    // moved to (100, 52, 0).
    expectVectorNear(transformPoint(Vector{1, 0, 0}, m), Vector{100, 52, 0});
    expectMatrixNear(m, translation(100, 50, 0) * rotationZ(HALF_PI) * scaling(2, 2, 1), 1e-6f);

    // The matrix rotation agrees with the vector helper.
    const Vector v{3.0f, -1.0f, 2.0f};
    expectVectorNear(transformPoint(v, rotationZ(0.7f)), rotateZ(v, 0.7f));
}

TEST(Matrix, InvertsKnownMatrices) {
    struct Case {
        const char* name;
        Matrix source;
        Matrix expected;
    };
    const Case cases[] = {
        {"identity", Matrix(), Matrix()},
        {"translation", translation(1, -2, 3), translation(-1, 2, -3)},
        {"scale", scaling(2, 4, 0.5f), scaling(0.5f, 0.25f, 2)},
        // First column starts (0, 1): needs the exchange of the first two rows.
        {"quarter turn about z", fromRows({{0, -1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}),
         fromRows({{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}})},
        // Zero on the diagonal of the first column, pivot in the third row.
        {"quarter turn about y", fromRows({{0, 0, 1, 0}, {0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 0, 1}}),
         fromRows({{0, 0, -1, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}})},
        {"quarter turn about x", fromRows({{1, 0, 0, 0}, {0, 0, -1, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}}),
         fromRows({{1, 0, 0, 0}, {0, 0, 1, 0}, {0, -1, 0, 0}, {0, 0, 0, 1}})},
        {"cyclic permutation", fromRows({{0, 0, 0, 1}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}),
         fromRows({{0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}, {1, 0, 0, 0}})},
        {"upper triangular", fromRows({{2, 1, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}),
         fromRows({{0.5f, -0.5f, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix inverse;
        // ASSERT ends the whole test on a refusal, because there would be no inverse worth
        // comparing.
        ASSERT_TRUE(inverse.setInverseOf(c.source));
        expectMatrixNear(inverse, c.expected, 1e-6f);

        Matrix viaFunction;
        ASSERT_TRUE(invertMatrix(&viaFunction, c.source));
        // The free function takes the destination first and must give the same elements as the
        // method, hence no tolerance.
        expectMatrixNear(viaFunction, inverse, 0.0f);
    }
}

TEST(Matrix, ProductWithInverseIsIdentity) {
    struct Case {
        const char* name;
        Matrix m;
    };
    Matrix renderable = translation(-120.0f, 75.5f, 0.0f);
    renderable.scale(1.5f, 1.5f, 1.0f);
    renderable.rotateY(0.3f);
    renderable.rotateX(-1.1f);
    renderable.rotateZ(2.5f);
    renderable.scale(0.25f, 3.0f, 1.0f);
    renderable.translate(-16.0f, 8.0f, 0.0f);
    Matrix view;
    // setViewRotation() yields a rotation without a translation. The translate() after it is
    // applied to a point first and moves the eye to the origin, so its arguments are the eye
    // position negated.
    view.setViewRotation(Vector{30, 40, -400}, Vector{10, -5, 0}, Vector{std::sin(0.2f), std::cos(0.2f), 0});
    view.translate(-30, -40, 400);
    // No float equals a quarter turn exactly, so the turned matrices can carry tiny cosines where
    // the fromRows() cases above have true zeros. Dividing by such a value would magnify rounding.
    const Case cases[] = {
        {"half turn about y", rotationY(2.0f * HALF_PI)},
        {"quarter turn about y", rotationY(HALF_PI)},
        {"three quarters about y", rotationY(3.0f * HALF_PI)},
        {"about all axes", rotationY(0.4f) * rotationX(1.2f) * rotationZ(-2.0f)},
        {"moved and squashed", translation(400, -240, 10) * scaling(0.01f, 100.0f, 1.0f)},
        {"renderable chain", renderable},
        {"camera view", view},
        {"dense", fromRows({{4, 7, 2, 3}, {0, 5, -1, 9}, {1, -3, 8, 2}, {6, 0, 1, 1}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix inverse;
        ASSERT_TRUE(inverse.setInverseOf(c.m));
        // Both orders are checked. The tolerance is wider than for the known inverses because
        // elements as far apart as 400 and 0.01 meet in these products.
        expectMatrixNear(c.m * inverse, Matrix(), 1e-4f);
        expectMatrixNear(inverse * c.m, Matrix(), 1e-4f);
    }
}

TEST(Matrix, SingularMatricesAreRefused) {
    // A default Matrix is the identity, so the zeros have to be written by hand.
    Matrix zero;
    for (float& e : zero.m) {
        e = 0.0f;
    }
    struct Case {
        const char* name;
        Matrix m;
    };
    const Case cases[] = {
        {"all zero", zero},
        {"flattened z", scaling(1, 1, 0)},
        {"repeated row", fromRows({{1, 2, 3, 4}, {2, 4, 6, 8}, {0, 1, 0, 0}, {0, 0, 0, 1}})},
        {"zero last column", fromRows({{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix out;
        // The tests settle just the refusal; what out holds afterwards is not checked, so callers
        // should not read it.
        EXPECT_FALSE(out.setInverseOf(c.m));
        EXPECT_FALSE(invertMatrix(&out, c.m));
    }
}

TEST(Matrix, NanPivotIsNotZero) {
    Matrix m;
    m.m[0] = std::nanf("");
    Matrix out;
    // NaN compares unequal to zero, so a pivot of NaN does not count as singular and the call
    // reports success. The elements of the result are not checked.
    EXPECT_TRUE(out.setInverseOf(m));
}

TEST(Matrix, InvertsInPlace) {
    Matrix m = translation(3, 4, 5) * rotationZ(0.5f);
    // The inversion overwrites m, so the source has to be copied before source and destination
    // become the same object.
    const Matrix original = m;
    ASSERT_TRUE(m.setInverseOf(m));
    expectMatrixNear(original * m, Matrix(), 1e-5f);
}

TEST(Matrix, ViewRotationLooksFromEyeToTarget) {
    // The default camera: eye on the negative z axis looking at the origin.
    Matrix m;
    m.setViewRotation(Vector{0, 0, -400}, Vector{0, 0, 0}, Vector{0, 1, 0});
    // The eye looks along +z, which must map to -z while y stays up. Keeping the system
    // right-handed then flips x as well, which makes this a half turn about y.
    expectMatrixNear(m, fromRows({{-1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}}), 1e-6f);

    // An oblique view is a pure rotation: rows orthonormal, the viewing
    // direction maps to -z and the up vector stays in the y-z plane.
    const Vector eye{30, 40, -400};
    const Vector target{10, -5, 0};
    Matrix oblique;
    // The up vector is neither of unit length nor perpendicular to the view: its dot product with
    // (-20, -45, 400) is -4 - 45 = -49. setViewRotation() has to straighten it.
    oblique.setViewRotation(eye, target, Vector{0.2f, 1, 0});
    Matrix transposed;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Swaps row and column. For orthonormal rows the transpose is the inverse, so the
            // product below must be the identity.
            transposed.m[c * 4 + r] = oblique.m[r * 4 + c];
        }
    }
    expectMatrixNear(oblique * transposed, Matrix(), 1e-5f);
    // The direction is normalized first because a rotation keeps lengths; otherwise z would come
    // out as minus the distance to the target.
    expectVectorNear(transformPoint(normalizeVector(target - eye), oblique), Vector{0, 0, -1});
    // Only x is fixed for the tilted up vector; its y and z depend on how far it leans along the
    // view.
    EXPECT_NEAR(transformPoint(Vector{0.2f, 1, 0}, oblique).x, 0.0f, 1e-5f);
    EXPECT_EQ(oblique.m[12], 0.0f);
    EXPECT_EQ(oblique.m[15], 1.0f);
}

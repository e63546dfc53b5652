// Tests of picked positions turned into picture coordinates as input lines.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "frame/text/padded_text.h"
#include "picture/testing/picture_fixture.h"
#include "picture/vecmat/vecmat.h"
#include "picture/view_interact/view_interact.h"
#include "picture/views/views.h"

namespace trevan {
namespace {

using Vec3 = std::array<float, 3>;

class PointInput : public testing::PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    testing::DeviceScript& s = openDevice(kSlotScreen, 16);
    s.reals = {1, 1, 10000, 0.0003F, 0.002F, 0.1F, 0.002F};
    // View 1: a 0.8 x 0.8 viewport showing the centre (1.234567, 2, -3) at scale 0.4.
    View& v = *viewAt(1);
    v.box = {0.1F, 0.1F, 0, 0.9F, 0.9F, 1};
    v.display[0] = 1;
    v.scaleFollow = 1;
    VEWSET(1, Vec3{1, -1, 1}, 3);
    SCLTRN(2.0F, kCentre, 1);
  }
  static constexpr Vec3 kCentre = {1.234567F, 2.0F, -3.0F};

  // Lines of 72 characters.
  static std::vector<PaddedText> lines(std::size_t n) { return std::vector<PaddedText>(n, PaddedText(72)); }
  // The three values of a line read back from columns 1, 21 and 41, each
  // field checked to start at its column.
  static std::array<double, 3> values(const PaddedText& line) {
    std::array<double, 3> v{};
    for (std::size_t k = 0; k < 3; ++k) {
      const std::string field(line.view().substr(20 * k, k < 2 ? 20 : std::string::npos));
      EXPECT_NE(field[0], ' ') << "column " << 20 * k + 1 << " of '" << line.view() << "'";
      v[k] = std::strtod(field.c_str(), nullptr);
    }
    return v;
  }
};

TEST_F(PointInput, APositionBecomesPictureCoordinatesInThreeLines) {
  std::vector<PaddedText> out = lines(4);
  // The viewport's centre, and a second position 0.1 to its right.
  EXPECT_EQ(PCKPNT(std::array<float, 4>{0.5F, 0.5F, 0.6F, 0.5F}, false, out), 3);
  EXPECT_EQ(out[0].view().substr(0, 5), "1.235");  // 4 significant digits
  const std::array<double, 3> w1 = values(out[0]);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(w1[i], kCentre[i], 1e-3 * std::abs(kCentre[i]));
  // Towards the eye by the length of the first point.
  Vec3 toEye{};
  VEWROW(1, toEye);
  Vec3 unit{};
  VECUNI(toEye, 3, unit);
  const float length = std::sqrt(kCentre[0] * kCentre[0] + 4 + 9);
  const std::array<double, 3> w2 = values(out[1]);
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_NEAR(w2[i], kCentre[i] + unit[i] * length, 2e-3) << i;
  // The second position is 0.25 picture units along the screen's right.
  const std::array<double, 3> d = values(out[2]);
  const Matrix4& a = viewAt(1)->axonometric;
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(d[i], 0.25 * a[4 * i], 1e-3) << i;
  EXPECT_EQ(out[3], PaddedText(72));
}

TEST_F(PointInput, TheViewportCentreGivesTheViewCentre) {
  const Vec3 centre{-1.25F, 20.5F, 0.003F};  // written exactly with 4 digits
  SCLTRN(2.0F, centre, 1);
  std::vector<PaddedText> out = lines(3);
  ASSERT_EQ(PCKPNT(std::array<float, 4>{0.5F, 0.5F, 0.5F, 0.5F}, false, out), 3);
  const std::array<double, 3> w1 = values(out[0]);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(w1[i], centre[i], 1e-4) << out[0].view();
  const std::array<double, 3> d = values(out[2]);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(d[i], 0.0, 1e-4) << out[2].view();
}

TEST_F(PointInput, DistanceLineAndPictureLengthOfTheWindow) {
  // One hundredth of the unit window is 0.01 / 0.4 picture units.
  EXPECT_NEAR(PCKLEN(), 0.025F, 1e-6);
  std::vector<PaddedText> out = lines(4);
  EXPECT_EQ(PCKPNT(std::array<float, 4>{0.5F, 0.5F, 0.5F, 0.5F}, true, out), 4);
  EXPECT_EQ(out[3].trimmed(), "2.5E-05");
  // No view holds the window centre.
  viewAt(1)->display[0] = 0;
  EXPECT_EQ(PCKLEN(), 0.0F);
  EXPECT_EQ(PCKPNT(std::array<float, 4>{0.5F, 0.5F, 0.5F, 0.5F}, false, out), 0);
}

TEST_F(PointInput, PolygonPointsLastFirstAfterTheViewNumber) {
  const std::array<float, 3> x{0.5F, 0.6F, 0.5F};
  const std::array<float, 3> y{0.5F, 0.5F, 0.6F};
  std::vector<PaddedText> out = lines(4);
  int status = 7;
  EXPECT_EQ(PCKPLY(x, y, 3, out, status), 4);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out[0].trimmed(), "1");
  std::vector<PaddedText> single = lines(2);
  for (int k = 0; k < 3; ++k) {
    ASSERT_EQ(PCKPLY(std::span<const float>(x).subspan(static_cast<std::size_t>(k), 1),
                     std::span<const float>(y).subspan(static_cast<std::size_t>(k), 1), 1, single,
                     status),
              2);
    EXPECT_EQ(out[static_cast<std::size_t>(3 - k)], single[1]) << k;
  }
}

TEST_F(PointInput, PolygonRefusals) {
  // A second view beside the first.
  viewState().table.count = 2;
  View& v2 = *viewAt(2);
  v2 = *viewAt(1);
  viewAt(1)->box = {0.1F, 0.1F, 0, 0.45F, 0.9F, 1};
  v2.box = {0.55F, 0.1F, 0, 0.9F, 0.9F, 1};
  std::vector<PaddedText> out = lines(22);
  for (PaddedText& l : out) l.assign("untouched");
  int status = 0;
  const std::array<float, 2> x{0.3F, 0.7F};
  const std::array<float, 2> y{0.5F, 0.5F};
  EXPECT_EQ(PCKPLY(x, y, 2, out, status), 0);  // points in two views
  EXPECT_EQ(status, 1);
  const std::vector<float> many(21, 0.3F);
  status = 0;
  EXPECT_EQ(PCKPLY(many, many, 21, out, status), 0);  // more than 20 points
  EXPECT_EQ(status, 1);
  const std::array<float, 1> outside{0.5F};
  status = 0;
  EXPECT_EQ(PCKPLY(outside, outside, 1, out, status), 0);  // between the viewports
  EXPECT_EQ(status, 1);
  for (const PaddedText& l : out) EXPECT_EQ(l.trimmed(), "untouched");
  status = 1;
  EXPECT_EQ(PCKPLY(many, many, 20, out, status), 21);
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace trevan

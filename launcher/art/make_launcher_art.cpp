// Draws the launcher's banner (2352 x 1008, RGB) and window icon
// (1600 x 1600, RGBA) into the given folder: a boxing ring under a spotlight
// with the game's name, in the theme's colours. Also the theme's arrows for
// combo boxes and spin boxes (10 x 6, RGBA) and the tab bar's scroll buttons
// (6 x 10): a style sheet that styles those controls' buttons draws no arrow
// of its own.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <cstdio>

namespace {

const QColor kBackground(0x0c, 0x12, 0x14);
const QColor kPanel(0x16, 0x24, 0x2a);
const QColor kAccent(0x1f, 0xb6, 0xc9);
const QColor kText(0xe9, 0xf5, 0xf6);
const QColor kDimText(0x8f, 0xb0, 0xb5);
const QColor kBorder(0x27, 0x4b, 0x52);

// A ring seen from the front and a little above: four posts, three ropes per
// side, the canvas as a trapezoid.
void drawRing(QPainter& p, const QRectF& area) {
  // The corners follow the area. For the icon's area (260, 620, 1080 x 760) the back corners lie
  // at x 454.4 and 1145.6, y 848, and the front ones at x 260 and 1340, y 1319.2.
  const double w = area.width(), h = area.height();
  const QPointF backLeft(area.left() + w * 0.18, area.top() + h * 0.30);
  const QPointF backRight(area.right() - w * 0.18, area.top() + h * 0.30);
  const QPointF frontLeft(area.left(), area.bottom() - h * 0.08);
  const QPointF frontRight(area.right(), area.bottom() - h * 0.08);

  QPainterPath canvas;
  canvas.moveTo(backLeft);
  canvas.lineTo(backRight);
  canvas.lineTo(frontRight);
  canvas.lineTo(frontLeft);
  canvas.closeSubpath();
  // Runs from the back edge to the front edge, lighter at the back.
  QLinearGradient floor(0, backLeft.y(), 0, frontLeft.y());
  floor.setColorAt(0, kPanel.lighter(130));
  floor.setColorAt(1, kPanel.darker(150));
  p.fillPath(canvas, floor);

  // Height of a front post; the back posts stand at 0.6 of it. In the icon that is 319.2 and about
  // 191.5 pixels.
  const double postHeight = h * 0.42;
  // base is the foot of the post. Widths are in pixels and follow only scale, not the area. The
  // accent cap starts 8 pixels above the post's top.
  auto post = [&](QPointF base, double scale) {
    // ropes leaves its pen set on the painter, so without this the posts drawn after it would get
    // an outline.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x27, 0x4b, 0x52));
    p.drawRoundedRect(
        QRectF(base.x() - 10 * scale, base.y() - postHeight * scale, 20 * scale, postHeight * scale), 6, 6);
    p.setBrush(kAccent);
    p.drawRoundedRect(
        QRectF(base.x() - 14 * scale, base.y() - postHeight * scale - 8, 28 * scale, 30 * scale), 6, 6);
  };
  // The three ropes hang at a quarter, half and three quarters of the post. Each end uses its own
  // post's scale, so the side ropes draw closer together towards the back.
  auto ropes = [&](QPointF a, double sa, QPointF b, double sb, const QColor& color, double width) {
    for (int i = 1; i <= 3; ++i) {
      const double f = i / 4.0;
      QPen pen(color, width);
      pen.setCapStyle(Qt::RoundCap);
      p.setPen(pen);
      p.drawLine(QPointF(a.x(), a.y() - postHeight * sa * f), QPointF(b.x(), b.y() - postHeight * sb * f));
    }
  };
  // Drawn from far to near, since later shapes cover earlier ones: the posts hide the rope ends,
  // and the front ropes pass over whatever lies behind them. Nearer ropes are also brighter and
  // thicker.
  ropes(backLeft, 0.6, backRight, 0.6, kAccent.darker(160), 6);
  ropes(backLeft, 0.6, frontLeft, 1.0, kAccent.darker(130), 8);
  ropes(backRight, 0.6, frontRight, 1.0, kAccent.darker(130), 8);
  post(backLeft, 0.6);
  post(backRight, 0.6);
  ropes(frontLeft, 1.0, frontRight, 1.0, kAccent, 12);
  post(frontLeft, 1.0);
  post(frontRight, 1.0);
}

QImage makeBanner() {
  QImage image(2352, 1008, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, image.height());
  sky.setColorAt(0, kBackground.lighter(140));
  sky.setColorAt(1, kBackground);
  // Covers every pixel, which is needed because a new QImage starts with undefined contents.
  p.fillRect(image.rect(), sky);

  // Centred at (1176, 151.2) with a radius of 1058.4 pixels. Beyond the radius the gradient goes
  // on with its last colour, which is transparent, so the sky stays as it was.
  QRadialGradient spot(QPointF(image.width() * 0.5, image.height() * 0.15), image.width() * 0.45);
  QColor glow = kAccent;
  glow.setAlpha(90);
  spot.setColorAt(0, glow);
  spot.setColorAt(1, QColor(0, 0, 0, 0));
  p.fillRect(image.rect(), spot);

  drawRing(p,
           QRectF(image.width() * 0.12, image.height() * 0.30, image.width() * 0.76, image.height() * 0.70));

  // Qt puts another font in place of one that is not installed, which changes the look and width
  // of the letters.
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setBold(true);
  // Set in pixels, so that the lettering does not depend on the screen's resolution.
  font.setPixelSize(260);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 40);
  p.setFont(font);
  p.setPen(QColor(0, 0, 0, 140));
  // The shadow goes first, under the text. Shifting all four edges by 12 moves the box without
  // resizing it, so the shadow lands 12 pixels right of and below the text.
  p.drawText(image.rect().adjusted(12, 12, 12, 12).adjusted(0, 60, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
             QStringLiteral("GORVANE"));
  p.setPen(kText);
  p.drawText(image.rect().adjusted(0, 60, 0, 0), Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("GORVANE"));
  return image;
}

QImage makeIcon() {
  QImage image(1600, 1600, QImage::Format_ARGB32);
  // Clears the undefined contents and leaves the corners outside the rounded tile transparent.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF tile(80, 80, 1440, 1440);
  QLinearGradient back(0, tile.top(), 0, tile.bottom());
  back.setColorAt(0, kPanel.lighter(120));
  back.setColorAt(1, kBackground);
  // The pen is centred on the tile's edge, so 12 of its 24 pixels lie outside, leaving a margin of
  // 68 around the tile.
  p.setPen(QPen(kAccent, 24));
  p.setBrush(back);
  p.drawRoundedRect(tile, 280, 280);
  drawRing(p, QRectF(260, 620, 1080, 760));

  QFont font(QStringLiteral("DejaVu Sans"));
  font.setBold(true);
  font.setPixelSize(560);
  p.setFont(font);
  p.setPen(kText);
  // The box spans y 120 to 820 and reaches into the ring's area, which starts at 620; being drawn
  // last, the letter would cover the ring where they meet.
  p.drawText(QRectF(tile.left(), tile.top() + 40, tile.width(), 700), Qt::AlignCenter, QStringLiteral("G"));
  return image;
}

enum class Direction { kUp, kDown, kLeft, kRight };

// A filled triangle pointing one way, centred in a 10 x 6 image (up, down)
// or a 6 x 10 one (left, right).
QImage makeArrow(Direction direction, const QColor& colour) {
  const bool across = direction == Direction::kLeft || direction == Direction::kRight;
  QImage image(across ? 6 : 10, across ? 10 : 6, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  // The points keep half a pixel from the image's edges, and each triangle is the mirror image of
  // its opposite.
  switch (direction) {
    case Direction::kUp:
      p.drawPolygon(QPolygonF{QPointF(0.5, 5.5), QPointF(9.5, 5.5), QPointF(5, 0.5)});
      break;
    case Direction::kDown:
      p.drawPolygon(QPolygonF{QPointF(0.5, 0.5), QPointF(9.5, 0.5), QPointF(5, 5.5)});
      break;
    case Direction::kLeft:
      p.drawPolygon(QPolygonF{QPointF(5.5, 0.5), QPointF(5.5, 9.5), QPointF(0.5, 5)});
      break;
    case Direction::kRight:
      p.drawPolygon(QPolygonF{QPointF(0.5, 0.5), QPointF(0.5, 9.5), QPointF(5.5, 5)});
      break;
  }
  return image;
}

}  // namespace

// Returns 2 without a folder argument and 1 at the first image that cannot be saved; images saved
// before that stay.
int main(int argc, char** argv) {
  // Must come before the application object, which chooses its platform when it is made. With
  // offscreen no display is needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_launcher_art <folder>\n");
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  // A folder that cannot be made shows up as a failed save below.
  QDir().mkpath(out.path());
  // PNG loses nothing; a low quality number only asks Qt for stronger compression.
  if (!makeBanner().save(out.filePath(QStringLiteral("banner.png")), "PNG", 9)) return 1;
  if (!makeIcon().save(out.filePath(QStringLiteral("icon.png")), "PNG", 9)) return 1;
  // The arrows of enabled controls, and of disabled ones or at the end of a range ("off").
  struct Arrow {
    const char* name;
    Direction direction;
    QColor colour;
  };
  for (const Arrow& a :
       {Arrow{"arrow-up.png", Direction::kUp, kDimText}, Arrow{"arrow-down.png", Direction::kDown, kDimText},
        Arrow{"arrow-up-off.png", Direction::kUp, kBorder},
        Arrow{"arrow-down-off.png", Direction::kDown, kBorder},
        Arrow{"arrow-left.png", Direction::kLeft, kDimText},
        Arrow{"arrow-right.png", Direction::kRight, kDimText},
        Arrow{"arrow-left-off.png", Direction::kLeft, kBorder},
        Arrow{"arrow-right-off.png", Direction::kRight, kBorder}}) {
    if (!makeArrow(a.direction, a.colour).save(out.filePath(QLatin1String(a.name)), "PNG", 9)) return 1;
  }
  return 0;
}

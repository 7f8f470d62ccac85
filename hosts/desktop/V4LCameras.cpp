// Video4Linux capture for the camera playground.
#include "hosts/desktop/V4LCameras.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>

namespace groove {

namespace {

// Finds the capture devices under /dev and turns one of them into an RGBA picture refreshed frame
// by frame. List and Open each probe the devices anew, and the name built from card and path ties
// a listed device to the one opened. A texture leaves its device alone until Play: Start sets the
// format, maps and queues the driver's buffers and starts the stream, then each Poll takes a
// filled buffer, converts it into rgba_ and queues it again. Failures on that path end in Fail,
// which closes the device so that Play can start afresh.
int Ioctl(int fd, unsigned long request, void* arg) {
  int r;
  do r = ioctl(fd, request, arg);
  while (r == -1 && errno == EINTR);
  return r;
}

struct Probe {
  std::string path;
  std::string card;
  bool frontFacing = false;
};

// A capture device we can stream from, or nothing.
bool ProbeDevice(const std::string& path, Probe& out) {
  int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  v4l2_capability cap{};
  bool ok = Ioctl(fd, VIDIOC_QUERYCAP, &cap) == 0;
  if (ok) {
    // capabilities covers the whole physical device, device_caps just this node. A webcam's
    // metadata node would pass the test below on the former, though it gives no pictures.
    std::uint32_t caps =
        (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
    ok = (caps & V4L2_CAP_VIDEO_CAPTURE) && (caps & V4L2_CAP_STREAMING);
  }
  if (ok) {
    out.path = path;
    out.card = std::string(reinterpret_cast<const char*>(cap.card),
                           strnlen(reinterpret_cast<const char*>(cap.card), sizeof cap.card));
    out.frontFacing = false;
#ifdef V4L2_CID_CAMERA_ORIENTATION
    // A driver without this control fails the call, which leaves the device counted as a rear
    // camera.
    v4l2_control orientation{};
    orientation.id = V4L2_CID_CAMERA_ORIENTATION;
    if (Ioctl(fd, VIDIOC_G_CTRL, &orientation) == 0)
      out.frontFacing = orientation.value == V4L2_CAMERA_ORIENTATION_FRONT;
#endif
  }
  ::close(fd);
  return ok;
}

std::vector<Probe> ProbeAll() {
  std::vector<std::string> paths;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev", ec)) {
    const std::string name = entry.path().filename().string();
    // Takes video0 and video12, but not a bare "video" or "video-cam".
    if (name.rfind("video", 0) == 0 && name.size() > 5 &&
        std::all_of(name.begin() + 5, name.end(), [](char c) { return c >= '0' && c <= '9'; }))
      paths.push_back(entry.path().string());
  }
  std::sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;  // video2 before video10
  });
  std::vector<Probe> out;
  for (const std::string& p : paths) {
    Probe probe;
    if (ProbeDevice(p, probe)) out.push_back(probe);
  }
  return out;
}

// Open finds a device by comparing this exact text, and the path keeps two cameras of one model
// apart.
std::string NameOf(const Probe& p) {
  return p.card + " (" + p.path + ")";
}

std::uint8_t Clamp8(int v) {
  return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

class V4LTexture final : public CameraTexture {
 public:
  V4LTexture(std::string name, std::string path, int width, int height, V4LCameras::LogFn log)
      : name_(std::move(name)),
        path_(std::move(path)),
        wantW_(width),
        wantH_(height),
        log_(std::move(log)) {}
  ~V4LTexture() override { Close(); }
  V4LTexture(const V4LTexture&) = delete;
  V4LTexture& operator=(const V4LTexture&) = delete;

  void Play() override {
    // An open device is left as it is. When Start returns false, Fail has already closed it, and
    // closing twice does nothing.
    if (fd_ >= 0) return;
    if (!Start()) Close();
  }
  bool isPlaying() const override { return streaming_; }
  int width() const override { return streaming_ ? width_ : 0; }
  int height() const override { return streaming_ ? height_ : 0; }
  bool videoVerticallyMirrored() const override { return false; }
  int videoRotationAngle() const override { return 0; }
  const std::string& deviceName() const override { return name_; }
  // Null until the first frame is converted. Close does not reset serial_, so a restarted camera
  // goes on counting and does not repeat a number.
  const std::uint8_t* pixels() const override { return serial_ ? rgba_.data() : nullptr; }
  std::uint64_t pictureSerial() const override { return serial_; }

  // Takes the newest frame the driver has, if any, without waiting.
  void Poll() override {
    if (!streaming_) return;
    v4l2_buffer buf{};
    buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    buf.memory = V4L2_MEMORY_MMAP;
    if (Ioctl(fd_, VIDIOC_DQBUF, &buf) != 0) {
      // EAGAIN just means that no frame is ready yet; another error, such as an unplugged camera,
      // ends the stream.
      if (errno != EAGAIN) Fail("lost the picture");
      return;
    }
    if (buf.index < buffers_.size()) Convert(buffers_[buf.index], buf.bytesused);
    // Handed back even when Convert skipped the frame, or the driver would run out of buffers to
    // fill.
    if (Ioctl(fd_, VIDIOC_QBUF, &buf) != 0) Fail("could not hand a buffer back");
  }

 private:
  struct Buffer {
    void* start = MAP_FAILED;
    size_t length = 0;
  };

  // The format comes first because the driver sizes its buffers from it, and the buffers are
  // queued before streaming starts so that the first frames have somewhere to go.
  bool Start() {
    fd_ = ::open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return Fail(std::string("cannot open: ") + std::strerror(errno));
    v4l2_format fmt{};
    fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    fmt.fmt.pix.width = static_cast<std::uint32_t>(std::max(1, wantW_));
    fmt.fmt.pix.height = static_cast<std::uint32_t>(std::max(1, wantH_));
    fmt.fmt.pix.pixelformat = V4L2_PIX_FMT_YUYV;
    fmt.fmt.pix.field = V4L2_FIELD_NONE;
    if (Ioctl(fd_, VIDIOC_S_FMT, &fmt) != 0) return Fail("does not take a picture format");
    // The driver may accept the call and still change what was asked for, so the kind and the size
    // are read back from fmt.
    if (fmt.fmt.pix.pixelformat != V4L2_PIX_FMT_YUYV)
      return Fail("has no YUYV pictures (the only kind read here)");
    width_ = static_cast<int>(fmt.fmt.pix.width);
    height_ = static_cast<int>(fmt.fmt.pix.height);
    // Rows may be padded, so they are stepped by the driver's own length, but by no less than two
    // bytes a pixel: 1280 for a width of 640.
    stride_ = std::max<std::uint32_t>(fmt.fmt.pix.bytesperline, fmt.fmt.pix.width * 2);
    rgba_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 255);

    v4l2_requestbuffers req{};
    req.count = 4;
    req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    req.memory = V4L2_MEMORY_MMAP;
    if (Ioctl(fd_, VIDIOC_REQBUFS, &req) != 0 || req.count < 1)
      return Fail("has no capture buffers");
    // The driver may grant another number than the four asked for. A buffer joins buffers_ once it
    // is mapped and before it is queued, so Close unmaps it even if queueing fails.
    for (std::uint32_t i = 0; i < req.count; ++i) {
      v4l2_buffer buf{};
      buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
      buf.memory = V4L2_MEMORY_MMAP;
      buf.index = i;
      if (Ioctl(fd_, VIDIOC_QUERYBUF, &buf) != 0) return Fail("cannot map its buffers");
      Buffer b;
      b.length = buf.length;
      b.start = mmap(nullptr, buf.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, buf.m.offset);
      if (b.start == MAP_FAILED) return Fail("cannot map its buffers");
      buffers_.push_back(b);
      if (Ioctl(fd_, VIDIOC_QBUF, &buf) != 0) return Fail("cannot queue its buffers");
    }
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (Ioctl(fd_, VIDIOC_STREAMON, &type) != 0) return Fail("does not start streaming");
    streaming_ = true;
    return true;
  }

  void Convert(const Buffer& b, std::uint32_t used) {
    const size_t need = static_cast<size_t>(stride_) * static_cast<size_t>(height_);
    if (used < need || b.length < need) return;  // a short frame: keep the last one
    const auto* src = static_cast<const std::uint8_t*>(b.start);
    for (int y = 0; y < height_; ++y) {
      const std::uint8_t* row = src + static_cast<size_t>(y) * stride_;
      std::uint8_t* out = &rgba_[static_cast<size_t>(y) * static_cast<size_t>(width_) * 4];
      for (int x = 0; x + 1 < width_; x += 2) {
        // Four bytes hold two pixels, as Y U Y V, and the pair shares one u and v. For x = 2 the
        // lumas are bytes 4 and 6, with u at 5 and v at 7.
        const int u = row[x * 2 + 1] - 128, v = row[x * 2 + 3] - 128;
        for (int k = 0; k < 2; ++k) {
          // Fixed point, scaled by 256: the 128 rounds and the shift scales back. Luma 126 with u
          // = v = 0 gives (32780 + 128) >> 8 = 128 in all three channels; luma 255 gives 278,
          // which Clamp8 holds to 255.
          const int c = (row[x * 2 + k * 2] - 16) * 298;
          std::uint8_t* p = out + (x + k) * 4;
          p[0] = Clamp8((c + 409 * v + 128) >> 8);
          p[1] = Clamp8((c - 100 * u - 208 * v + 128) >> 8);
          p[2] = Clamp8((c + 516 * u + 128) >> 8);
          p[3] = 255;
        }
      }
    }
    ++serial_;
  }

  // The text in why is built before Close runs, so an errno message in it is still the right one.
  // The false result lets Start return the call directly.
  bool Fail(const std::string& why) {
    if (log_) log_("Camera " + name_ + " " + why);
    Close();
    return false;
  }

  // Works after a partly finished Start as well as a full one. Streaming stops before the buffers
  // are unmapped, and fd_ goes back to -1 so that Play may open the device again.
  void Close() {
    if (streaming_) {
      v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
      Ioctl(fd_, VIDIOC_STREAMOFF, &type);
      streaming_ = false;
    }
    for (Buffer& b : buffers_)
      if (b.start != MAP_FAILED) munmap(b.start, b.length);
    buffers_.clear();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  std::string name_, path_;
  int wantW_, wantH_;
  V4LCameras::LogFn log_;
  int fd_ = -1;
  bool streaming_ = false;
  int width_ = 0, height_ = 0;
  std::uint32_t stride_ = 0;
  std::vector<Buffer> buffers_;
  std::vector<std::uint8_t> rgba_;
  std::uint64_t serial_ = 0;
};

}  // namespace

std::vector<CameraDevice> V4LCameras::List() {
  std::vector<CameraDevice> out;
  for (const Probe& p : ProbeAll()) out.push_back({NameOf(p), p.frontFacing});
  return out;
}

std::unique_ptr<CameraTexture> V4LCameras::Open(const std::string& name, int width, int height,
                                                LogFn log) {
  // Probes again, so a device unplugged since List gives null. The texture returned is idle until
  // Play.
  for (const Probe& p : ProbeAll())
    if (NameOf(p) == name)
      return std::make_unique<V4LTexture>(name, p.path, width, height, std::move(log));
  return nullptr;
}

}  // namespace groove

// The camera: one video element fed by getUserMedia (the rear camera on a
// phone); a refused permission counts as no camera from then on.
mergeInto(LibraryManager.library, {
  $GrooveCamera: {
    cameras: 0,
    camera: {state: 0, video: null, stream: null},
  },

  groove_js_camera_count__deps: ['$GrooveCamera'],
  groove_js_camera_count: function() {
    return GrooveCamera.cameras;
  },

  groove_js_camera_start__deps: ['$GrooveCamera'],
  groove_js_camera_start: function(width, height) {
    var cam = GrooveCamera.camera;
    if (cam.state === 1 || cam.state === 2) return;
    if (!navigator.mediaDevices || !navigator.mediaDevices.getUserMedia) {
      cam.state = 3;
      return;
    }
    cam.state = 1;
    var video = cam.video || document.createElement('video');
    video.muted = true;
    video.playsInline = true;
    video.setAttribute('playsinline', '');
    cam.video = video;
    navigator.mediaDevices.getUserMedia({
      audio: false,
      video: {facingMode: {ideal: 'environment'}, width: {ideal: width}, height: {ideal: height}}
    }).then(function(stream) {
      cam.stream = stream;
      video.srcObject = stream;
      video.onloadedmetadata = function() {
        video.play().then(function() { cam.state = 2; }, function() { cam.state = 3; });
      };
    }, function(err) {
      // Refused, or no camera after all: from now on there is none.
      console.warn('groove: no camera picture (' + err.name + ')');
      cam.state = 3;
      GrooveCamera.cameras = 0;
    });
  },

  groove_js_camera_stop__deps: ['$GrooveCamera'],
  groove_js_camera_stop: function() {
    var cam = GrooveCamera.camera;
    if (cam.stream) cam.stream.getTracks().forEach(function(t) { t.stop(); });
    cam.stream = null;
    if (cam.video) cam.video.srcObject = null;
    cam.state = 0;
  },

  groove_js_camera_state__deps: ['$GrooveCamera'],
  groove_js_camera_state: function() {
    return GrooveCamera.camera.state;
  },

  groove_js_camera_width__deps: ['$GrooveCamera'],
  groove_js_camera_width: function() {
    return GrooveCamera.camera.video ? GrooveCamera.camera.video.videoWidth : 0;
  },

  groove_js_camera_height__deps: ['$GrooveCamera'],
  groove_js_camera_height: function() {
    return GrooveCamera.camera.video ? GrooveCamera.camera.video.videoHeight : 0;
  },
});

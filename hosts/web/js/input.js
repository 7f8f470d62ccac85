// The back gesture and leaving the page: our own history entry on top of
// the page's; going back pops it, which is the runtime's back key, and it is
// put back for the next one.
mergeInto(LibraryManager.library, {
  $GrooveInput: {
    backs: 0,
    installed: false,
    trapped: false,
    quitting: false,
    armBack: function() {
      if (GrooveInput.trapped || GrooveInput.quitting) return;
      GrooveInput.trapped = true;
      history.pushState({groove: 'back'}, '');
    },
    installBack: function() {
      window.addEventListener('popstate', function() {
        if (GrooveInput.quitting) return;
        GrooveInput.trapped = false;
        GrooveInput.backs++;
      });
      // Browsers skip history entries pushed before the player did anything.
      var arm = function() { GrooveInput.armBack(); };
      ['pointerdown', 'touchend', 'keydown'].forEach(function(t) {
        window.addEventListener(t, arm, true);
      });
    },
  },

  groove_js_take_back__deps: ['$GrooveInput'],
  groove_js_take_back: function() {
    if (!GrooveInput.installed) {
      GrooveInput.installed = true;
      GrooveInput.installBack();
    }
    var n = GrooveInput.backs;
    GrooveInput.backs = 0;
    if (n && document.visibilityState === 'visible') GrooveInput.armBack();
    return n > 0 ? 1 : 0;
  },

  groove_js_quit__deps: ['$GrooveInput'],
  groove_js_quit: function() {
    // A page cannot close itself: it goes back to whatever came before it.
    GrooveInput.quitting = true;
    history.go(GrooveInput.trapped ? -2 : -1);
  },
});

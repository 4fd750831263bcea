// SPDX-License-Identifier: GPL-3.0-or-later
// Linked with --pre-js (and -lidbfs.js). Before main runs: takes the profile's Web Lock, mounts
// IndexedDB at /data and loads it. Afterwards copies /data back to IndexedDB whenever the game
// asks (after each committed write) and when the page is hidden, one copy at a time.
(function () {
  if (Module["veloraStorage"]) return;  // linked twice: the first copy does it all
  // Quoted where C++ reads them (BrowserStorage.cpp), so a minifier keeps the names.
  var storage = {
    "owned": false,  // this tab holds the profile's lock (or the browser has no Web Locks)
    kept: false,     // /data was loaded from IndexedDB, so copying back loses nothing
    syncing: false,
    again: false,
    // False when nothing is kept from this tab.
    "sync": function () {
      if (!storage["owned"] || !storage.kept) return false;
      if (storage.syncing) {
        storage.again = true;
        return true;
      }
      storage.syncing = true;
      FS.syncfs(false, function (err) {
        storage.syncing = false;
        if (err) {
          console.warn("velora: saving /data to IndexedDB failed", err);
          Module["_velora_storage_sync_failed"](err.errno || 0);
        }
        if (storage.again) {
          storage.again = false;
          storage["sync"]();
        }
      });
      return true;
    }
  };
  Module["veloraStorage"] = storage;

  // The lock is held until the tab closes: the callback's promise never settles.
  function claim(then) {
    if (typeof navigator == "undefined" || !navigator.locks) {
      storage["owned"] = true;
      return then();
    }
    navigator.locks.request("velora-profile", {ifAvailable: true}, function (lock) {
      storage["owned"] = lock !== null;
      then();
      if (lock) return new Promise(function () {});
    });
  }

  function load() {
    FS.mkdir("/data");
    FS.mount(IDBFS, {}, "/data");
    FS.syncfs(true, function (err) {
      // Copying an empty folder back would delete the stored profile: keep nothing instead.
      storage.kept = !err;
      if (err) console.warn("velora: loading /data from IndexedDB failed; nothing will be kept", err);
      removeRunDependency("velora-storage");
    });
  }

  Module["preRun"] = [].concat(Module["preRun"] || []);
  Module["preRun"].push(function () {
    addRunDependency("velora-storage");
    claim(load);
  });

  if (typeof document != "undefined") {
    document.addEventListener("visibilitychange", function () {
      if (document.visibilityState == "hidden") storage["sync"]();
    });
    window.addEventListener("pagehide", function () { storage["sync"](); });
  }
})();

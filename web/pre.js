// The page's side of the game, run before the program starts: the command line from the page's
// address, the data folder kept in the browser's IndexedDB, and the back gesture.
(function () {
  var params = new URLSearchParams(location.search);
  var args = ["--assets", "/assets", "--data-dir", "/data"];
  // The page's address may name the game-services server, the language, and for tests the seed and
  // a fixed frame time.
  [["services", "--services"], ["lang", "--lang"], ["seed", "--seed"], ["dt", "--dt"]].forEach(function (p) {
    if (params.has(p[0])) args.push(p[1], params.get(p[0]));
  });
  // A test follows objects of the game through a trace of them, in memory beside the data folder.
  if (params.has("trace")) {
    args.push("--trace", "/tmp/trace.jsonl");
    params.get("trace").split(",").forEach(function (object) { args.push("--trace-object", object); });
  }
  if (Module["windowSize"]) args.push("--size", Module["windowSize"]);
  if (Module["servicesUrl"] !== undefined && !params.has("services")) args.push("--services", Module["servicesUrl"]);
  Module["arguments"] = args;

  // The data folder is memory the page loses on reload unless it is copied to IndexedDB: it is read
  // from there before the program starts, and written back after any frame that changed a file in it.
  var dataFolder = "/data";
  var written = false;
  var saving = false;
  Module["dataSaves"] = 0;
  Module["dataStored"] = true;

  function inDataFolder(path) {
    return typeof path === "string" && (path === dataFolder || path.indexOf(dataFolder + "/") === 0);
  }

  function watchWrites() {
    var write = FS.write, unlink = FS.unlink, rename = FS.rename, truncate = FS.truncate;
    FS.write = function (stream) {
      if (stream && inDataFolder(stream.path)) written = true;
      return write.apply(this, arguments);
    };
    FS.unlink = function (path) {
      if (inDataFolder(path)) written = true;
      return unlink.apply(this, arguments);
    };
    FS.rename = function (from, to) {
      if (inDataFolder(from) || inDataFolder(to)) written = true;
      return rename.apply(this, arguments);
    };
    FS.truncate = function (path) {
      if (typeof path !== "string" || inDataFolder(path)) written = true;
      return truncate.apply(this, arguments);
    };
  }

  Module["persistDataIfWritten"] = function () {
    if (!written || saving || !Module["dataStored"]) return;
    written = false;
    saving = true;
    FS.syncfs(false, function (error) {
      saving = false;
      if (error) console.error("swerve: the data folder could not be saved to IndexedDB:", error);
      else Module["dataSaves"]++;
    });
  };

  Module["preRun"] = [].concat(Module["preRun"] || [], function () {
    // The page's canvas is the display: named, so that the program does not look for a desktop's.
    ENV["SDL_VIDEODRIVER"] = "emscripten";
    FS.mkdir(dataFolder);
    try {
      FS.mount(IDBFS, {}, dataFolder);
    } catch (error) {
      // Without IndexedDB (a private window may refuse it) the game plays on with a folder in memory.
      Module["dataStored"] = false;
      console.warn("swerve: IndexedDB is not available; nothing will be kept after the page closes");
      return;
    }
    addRunDependency("swerve-data");
    FS.syncfs(true, function (error) {
      if (error) {
        Module["dataStored"] = false;
        console.warn("swerve: the data folder could not be read from IndexedDB:", error);
      }
      watchWrites();
      removeRunDependency("swerve-data");
    });
  });

  // The browser's back gesture leaves an entry of the page's own, which is put back at once: the
  // game hears it as its Back key.
  var backs = 0;
  Module["armBackGesture"] = function () {
    history.pushState({ swerve: true }, "");
    window.addEventListener("popstate", function () {
      backs++;
      history.pushState({ swerve: true }, "");
    });
  };
  Module["takeBackGesture"] = function () {
    if (!backs) return 0;
    backs--;
    return 1;
  };
})();

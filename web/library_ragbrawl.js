// Names a source-built SDL2 needs from emscripten's library (its port adds them itself). A
// `$` in -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE does not survive CMake's escaping, hence this.
mergeInto(LibraryManager.library, {
  ragbrawl_web_keep__deps: ['$autoResumeAudioContext', '$dynCall'],
  ragbrawl_web_keep: function() {},
});

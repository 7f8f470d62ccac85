# Puts the page next to the module in the site folder and writes the
# service worker's file list and version (a hash of every file it lists, so
# any change in a build reaches players who have the game offline).
file(GLOB page_files RELATIVE ${PAGE} ${PAGE}/*)
foreach(f ${page_files})
  if(NOT f STREQUAL "sw.js" AND NOT f STREQUAL "loader.js")
    configure_file(${PAGE}/${f} ${SITE}/${f} COPYONLY)
  endif()
endforeach()
if(EXISTS /usr/share/doc/fonts-dejavu-core/copyright)
  configure_file(/usr/share/doc/fonts-dejavu-core/copyright ${SITE}/fonts/LICENSE COPYONLY)
endif()
# The loader knows each download's size as built, and a server that can
# sends the large files compressed (X.br and X.gz beside X, made by
# tools/web/compress.mjs: tools/web/serve.mjs sends them).
file(READ ${PAGE}/loader.js loader)
set(sizes "")
set(sep "")
foreach(f groove.wasm groove.data)
  file(SIZE ${SITE}/${f} size)
  string(APPEND sizes "${sep}'${f}': ${size}")
  set(sep ", ")
endforeach()
string(REPLACE "@SIZES@" "${sizes}" loader "${loader}")
file(WRITE ${SITE}/loader.js "${loader}")
execute_process(
  COMMAND ${NODE} ${TOOLS}/compress.mjs ${SITE} groove.js groove.wasm groove.data synth-worker.js
          synth-worker.wasm fonts/GrooveSans.ttf fonts/GrooveSans-Bold.ttf
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot compress the site's files")
endif()
set(files index.html loader.js groove.js groove.wasm groove.data synth-worker.js synth-worker.wasm
    manifest.webmanifest icon.svg fonts/GrooveSans.ttf fonts/GrooveSans-Bold.ttf)
set(listed "'./'")
set(all "")
foreach(f ${files})
  if(NOT EXISTS ${SITE}/${f})
    message(FATAL_ERROR "the site lacks ${f}")
  endif()
  file(SHA256 ${SITE}/${f} h)
  string(APPEND all "${h}")
  string(APPEND listed ", '${f}'")
endforeach()
string(SHA256 version "${all}")
string(SUBSTRING ${version} 0 16 version)
file(READ ${PAGE}/sw.js sw)
string(REPLACE "@VERSION@" "${version}" sw "${sw}")
string(REPLACE "@FILES@" "${listed}" sw "${sw}")
file(WRITE ${SITE}/sw.js "${sw}")

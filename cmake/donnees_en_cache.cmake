# Run at build time by donnees_generees(): finds the data of these sources in
# the cache, or runs the generator into a temporary folder of the cache and
# renames it into place once the generator succeeded, so that no entry is ever
# partial; then copies the entry into the program folder.
#   cmake -DNOM= -DGENERATEUR= -DSOURCES=list-file -DRACINE= -DDOSSIER_CACHE= -DREPLI=
#         -DDESTINATION= -DCOMPILATEUR= -DSORTIES= -DTEMOIN= -P donnees_en_cache.cmake
cmake_minimum_required(VERSION 3.25)

# The key: the files' contents, the compiler that builds the generator (its
# floating point could differ) and the layout of an entry (this number).
set(cle "entry 1\n${COMPILATEUR}\n")
file(STRINGS ${SOURCES} fichiers)
foreach(f ${fichiers})
  file(SHA256 ${RACINE}/${f} h)
  string(APPEND cle "${f} ${h}\n")
endforeach()
string(SHA256 cle "${cle}")
string(SUBSTRING ${cle} 0 20 cle)

# A cache folder that cannot be written (a read-only home) falls back to one
# inside the build tree.
execute_process(COMMAND ${CMAKE_COMMAND} -E make_directory ${DOSSIER_CACHE} RESULT_VARIABLE r OUTPUT_QUIET ERROR_QUIET)
if(r EQUAL 0)
  execute_process(COMMAND ${CMAKE_COMMAND} -E touch ${DOSSIER_CACHE}/.essai RESULT_VARIABLE r OUTPUT_QUIET ERROR_QUIET)
endif()
if(NOT r EQUAL 0)
  message(STATUS "${NOM}: cannot write the cache ${DOSSIER_CACHE}; using ${REPLI}")
  set(DOSSIER_CACHE ${REPLI})
  file(MAKE_DIRECTORY ${DOSSIER_CACHE})
endif()
set(entree ${DOSSIER_CACHE}/${NOM}-${cle})

function(entree_complete resultat)
  set(${resultat} FALSE PARENT_SCOPE)
  if(NOT IS_DIRECTORY ${entree})
    return()
  endif()
  foreach(s ${SORTIES})
    get_filename_component(n ${s} NAME)
    if(NOT EXISTS ${entree}/${n})
      return()
    endif()
  endforeach()
  set(${resultat} TRUE PARENT_SCOPE)
endfunction()

entree_complete(complete)
if(complete)
  message(STATUS "${NOM}: taken from ${entree}")
else()
  if(IS_DIRECTORY ${entree})
    # Only a hand could have emptied it: make it again.
    file(REMOVE_RECURSE ${entree})
  endif()
  # One temporary folder per build tree: trees building at the same time never share one.
  string(SHA256 arbre "${DESTINATION}")
  string(SUBSTRING ${arbre} 0 12 arbre)
  set(provisoire ${DOSSIER_CACHE}/${NOM}-${cle}.tmp-${arbre})
  file(REMOVE_RECURSE ${provisoire})
  file(MAKE_DIRECTORY ${provisoire})
  execute_process(COMMAND ${GENERATEUR} ${provisoire} RESULT_VARIABLE r)
  if(NOT r EQUAL 0)
    file(REMOVE_RECURSE ${provisoire})
    message(FATAL_ERROR "${NOM}: ${GENERATEUR} failed (${r}); nothing kept")
  endif()
  # rename() never replaces a folder that has files.
  file(RENAME ${provisoire} ${entree} RESULT r)
  if(NOT r EQUAL 0)
    # Another tree made the same entry meanwhile: the same bytes.
    file(REMOVE_RECURSE ${provisoire})
  endif()
  entree_complete(complete)
  if(NOT complete)
    message(FATAL_ERROR "${NOM}: ${entree} lacks files the build needs")
  endif()
  message(STATUS "${NOM}: generated into ${entree}")
endif()

# By content: a file's time says nothing of the entry it came from.
file(GLOB_RECURSE fichiers RELATIVE ${entree} ${entree}/*)
foreach(f ${fichiers})
  get_filename_component(dossier ${DESTINATION}/${f} DIRECTORY)
  file(MAKE_DIRECTORY ${dossier})
  file(COPY_FILE ${entree}/${f} ${DESTINATION}/${f} ONLY_IF_DIFFERENT)
endforeach()
# The declared outputs are newer than what made them, or the build would run this again.
file(TOUCH_NOCREATE ${SORTIES})
file(TOUCH ${TEMOIN})

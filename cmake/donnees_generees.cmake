# Data a generator writes into the program folder (the endgame tables, the 3D
# images): solved or rendered once per content of the sources that determine
# it, kept in a cache shared by every build tree and worktree, and copied from
# there into each tree's program folder.

if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(cache_defaut "$ENV{XDG_CACHE_HOME}/velunor")
elseif(DEFINED ENV{HOME} AND NOT "$ENV{HOME}" STREQUAL "")
  set(cache_defaut "$ENV{HOME}/.cache/velunor")
else()
  set(cache_defaut "")
endif()
set(VELUNOR_DATA_CACHE "${cache_defaut}" CACHE PATH
    "Folder of generated data shared by the build trees (empty: each tree keeps its own)")

set(script_donnees ${CMAKE_CURRENT_LIST_DIR}/donnees_en_cache.cmake)

# donnees_generees(CIBLE GENERATEUR target SOURCES files... SORTIES files...)
#   GENERATEUR: run as "GENERATEUR FOLDER", it writes its files into FOLDER and
#     fails without writing them when its own checks fail.
#   SOURCES: every file whose content the output depends on.
#   SORTIES: the files of the program folder other targets depend on.
function(donnees_generees cible)
  cmake_parse_arguments(A "" "GENERATEUR;COMMENTAIRE" "SOURCES;SORTIES" ${ARGN})
  set(temoin ${CMAKE_CURRENT_BINARY_DIR}/${cible}.fait)
  set(liste ${CMAKE_CURRENT_BINARY_DIR}/${cible}.sources)
  set(relatifs)
  foreach(s ${A_SOURCES})
    file(RELATIVE_PATH r ${CMAKE_SOURCE_DIR} ${s})
    list(APPEND relatifs ${r})
  endforeach()
  list(SORT relatifs)
  list(JOIN relatifs "\n" texte)
  file(CONFIGURE OUTPUT ${liste} CONTENT "${texte}\n" @ONLY)
  set(cache "${VELUNOR_DATA_CACHE}")
  if(cache STREQUAL "")
    set(cache ${CMAKE_BINARY_DIR}/donnees)
  endif()
  add_custom_command(
    OUTPUT ${temoin} ${A_SORTIES}
    COMMAND ${CMAKE_COMMAND}
            -DNOM=${cible}
            -DGENERATEUR=$<TARGET_FILE:${A_GENERATEUR}>
            -DSOURCES=${liste}
            -DRACINE=${CMAKE_SOURCE_DIR}
            -DDOSSIER_CACHE=${cache}
            -DREPLI=${CMAKE_BINARY_DIR}/donnees
            -DDESTINATION=${VELUNOR_PROGRAM_DIR}
            "-DCOMPILATEUR=${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}"
            "-DSORTIES=${A_SORTIES}"
            -DTEMOIN=${temoin}
            -P ${script_donnees}
    DEPENDS ${A_GENERATEUR} ${A_SOURCES} ${liste} ${script_donnees}
    COMMENT "${A_COMMENTAIRE}"
    VERBATIM)
  add_custom_target(${cible} ALL DEPENDS ${temoin})
endfunction()

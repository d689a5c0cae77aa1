# The cache of generated data (cmake/donnees_en_cache.cmake) with a small
# generator of our own: it runs once per content of its sources, every tree
# gets the same bytes, and no partial or failed output is ever used.
#   cmake -DSCRIPT=donnees_en_cache.cmake -DTRAVAIL=empty-folder -P cache_donnees.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${TRAVAIL})
file(MAKE_DIRECTORY ${TRAVAIL}/sources)
set(cache ${TRAVAIL}/cache)

# Writes two files from the source's content and counts its runs.
file(WRITE ${TRAVAIL}/generateur.sh "#!/bin/sh\necho run >> ${TRAVAIL}/runs\ncp ${TRAVAIL}/sources/a.txt \"$1/a.dat\"\necho b > \"$1/b.dat\"\n")
# Writes one of the two files, then fails as a generator whose checks fail.
file(WRITE ${TRAVAIL}/echec.sh "#!/bin/sh\necho a > \"$1/a.dat\"\nexit 1\n")
file(CHMOD ${TRAVAIL}/generateur.sh ${TRAVAIL}/echec.sh PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
file(WRITE ${TRAVAIL}/sources.txt "sources/a.txt\n")

function(construire arbre generateur resultat)
  execute_process(COMMAND ${CMAKE_COMMAND} -DNOM=essai -DGENERATEUR=${TRAVAIL}/${generateur} -DSOURCES=${TRAVAIL}/sources.txt
                          -DRACINE=${TRAVAIL} -DDOSSIER_CACHE=${cache} -DREPLI=${TRAVAIL}/${arbre}/repli
                          -DDESTINATION=${TRAVAIL}/${arbre}/programme -DCOMPILATEUR=test
                          "-DSORTIES=${TRAVAIL}/${arbre}/programme/a.dat;${TRAVAIL}/${arbre}/programme/b.dat"
                          -DTEMOIN=${TRAVAIL}/${arbre}/fait -P ${SCRIPT}
                  RESULT_VARIABLE r OUTPUT_QUIET ERROR_QUIET)
  set(${resultat} ${r} PARENT_SCOPE)
endfunction()
# verifier(MESSAGE CONDITION...): fails with MESSAGE unless the condition holds.
function(verifier message)
  if(NOT (${ARGN}))
    message(FATAL_ERROR "${message}")
  endif()
endfunction()
function(compter attendu)
  file(STRINGS ${TRAVAIL}/runs runs)
  list(LENGTH runs n)
  if(NOT n EQUAL attendu)
    message(FATAL_ERROR "the generator ran ${n} times, not ${attendu}")
  endif()
endfunction()
function(sans_provisoire)
  file(GLOB provisoires ${cache}/*.tmp-*)
  if(provisoires)
    message(FATAL_ERROR "a temporary folder was left: ${provisoires}")
  endif()
endfunction()

# An empty cache: generated once, into the first tree.
file(WRITE ${TRAVAIL}/sources/a.txt "one\n")
construire(arbre1 generateur.sh r)
verifier("first build failed" r EQUAL 0)
compter(1)
file(READ ${TRAVAIL}/arbre1/programme/a.dat a)
verifier("wrong a.dat: ${a}" a STREQUAL "one\n")
verifier("no stamp" EXISTS ${TRAVAIL}/arbre1/fait)
sans_provisoire()

# A second tree takes the same bytes from the cache.
construire(arbre2 generateur.sh r)
verifier("second build failed" r EQUAL 0)
compter(1)
file(SHA256 ${TRAVAIL}/arbre2/programme/a.dat h2)
file(SHA256 ${TRAVAIL}/arbre1/programme/a.dat h1)
verifier("the trees differ" h1 STREQUAL h2)

# New content, new entry; the old one stays for the trees that still use it.
file(WRITE ${TRAVAIL}/sources/a.txt "two\n")
construire(arbre1 generateur.sh r)
compter(2)
file(READ ${TRAVAIL}/arbre1/programme/a.dat a)
verifier("the new content was not generated: ${a}" a STREQUAL "two\n")
file(GLOB entrees LIST_DIRECTORIES true ${cache}/essai-*)
list(LENGTH entrees n)
verifier("expected two entries, found ${n}" n EQUAL 2)

# An entry a hand emptied, and a temporary folder a killed build left, are never used.
file(WRITE ${TRAVAIL}/sources/a.txt "three\n")
construire(arbre1 generateur.sh r)
compter(3)
file(READ ${TRAVAIL}/arbre1/programme/a.dat a)
verifier("wrong a.dat: ${a}" a STREQUAL "three\n")
file(GLOB entrees LIST_DIRECTORIES true ${cache}/essai-*)
foreach(e ${entrees})
  file(READ ${e}/a.dat contenu)
  if(contenu STREQUAL "three\n")
    file(REMOVE ${e}/b.dat)
    file(MAKE_DIRECTORY ${e}.tmp-restes)
    file(WRITE ${e}.tmp-restes/a.dat "partial")
  endif()
endforeach()
construire(arbre3 generateur.sh r)
verifier("rebuilding an emptied entry failed" r EQUAL 0)
compter(4)
verifier("the emptied entry was used" EXISTS ${TRAVAIL}/arbre3/programme/b.dat)
file(READ ${TRAVAIL}/arbre3/programme/a.dat a)
verifier("wrong a.dat: ${a}" a STREQUAL "three\n")

# A generator that fails leaves neither an entry nor its partial files, and the build fails.
file(REMOVE_RECURSE ${cache})
construire(arbre4 echec.sh r)
verifier("a failed generator passed for a success" NOT r EQUAL 0)
file(GLOB restes ${cache}/*)
list(FILTER restes EXCLUDE REGEX "/\\.essai$")
verifier("a failed generation left ${restes}" NOT restes)
verifier("a failed generation left its stamp" NOT EXISTS ${TRAVAIL}/arbre4/fait)

# A cache that cannot be written: the tree keeps its own.
file(REMOVE_RECURSE ${cache})
file(WRITE ${cache} "a file, not a folder")
construire(arbre5 generateur.sh r)
verifier("a cache that cannot be written stopped the build" r EQUAL 0)
verifier("no data without a cache" EXISTS ${TRAVAIL}/arbre5/programme/b.dat)
file(GLOB repli ${TRAVAIL}/arbre5/repli/essai-*)
verifier("nothing in the tree's own cache" repli)

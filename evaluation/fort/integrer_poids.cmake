# Turns the weights file into a string literal the evaluation reads at start-up,
# so that the program carries its weights and needs no file beside it.
cmake_minimum_required(VERSION 3.25)
file(READ ${ENTREE} texte)
file(CONFIGURE OUTPUT ${SORTIE} CONTENT "// Written by the build from evaluation/fort/poids.txt.\nR\"poids(@texte@)poids\"\n" @ONLY)

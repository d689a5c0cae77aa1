# cmake -DDOSSIER=FOLDER -P joueurs.cmake: writes "joueurs.dat" and "points.dat"
# there, Windows text (CR LF), one line each for the program.
file(WRITE "${DOSSIER}/joueurs.dat" "Grivolat\r\n")
file(WRITE "${DOSSIER}/points.dat" "2050\r\n")

// The narrow road from the core to whatever shows the game. The rules, the
// engine and the evaluation call these and never read anything back; the Qt
// window implements them, tests record them, the command-line tool prints them.
// Texts are Windows-1252, as the program writes them; the implementation
// converts at its own edge.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class InterfaceFenetre {
 public:
  virtual ~InterfaceFenetre() = default;

  // Board display.
  virtual void dessiner_case(int case_, int code) { (void)case_; (void)code; }
  virtual void marquer_case(int case_, uint32_t couleur) { (void)case_; (void)couleur; }
  virtual void placer_pions() {}

  // Engine output (ListBox2) and root moves (ListBox5).
  virtual void vider_calcul() {}
  virtual void ajouter_ligne_calcul(const std::string& ligne) { (void)ligne; }
  virtual void ligne_racine(int rang, const std::string& ligne) { (void)rang; (void)ligne; }
  virtual void vider_racine() {}

  // Game list (ListBox1), one line per full move.
  virtual void liste_partie_vider() {}
  virtual void liste_partie_ecrire(int rang, const std::string& ligne) { (void)rang; (void)ligne; }
  virtual void liste_partie_tronquer(int nb_lignes) { (void)nb_lignes; }
  virtual void liste_partie_selectionner(int rang) { (void)rang; }

  // Clocks and panels.
  virtual void afficher_pendules() {}
  virtual void replacer_pendules() {}
  virtual void afficher_orientation(const std::string& texte) { (void)texte; }

  // A message box; the core waits for it to be closed.
  virtual void message(const std::string& titre, const std::string& texte) { (void)titre; (void)texte; }

  // Lets the window handle its pending events during a long computation.
  virtual void traiter_messages() {}
};

// Keeps everything it is told, for tests and for the command-line tool.
class FenetreMemoire : public InterfaceFenetre {
 public:
  std::vector<std::string> calcul, racine, liste_partie, messages;
  std::string orientation;
  int selection = -1;
  int traitements = 0;

  void vider_calcul() override { calcul.clear(); }
  void ajouter_ligne_calcul(const std::string& ligne) override { calcul.push_back(ligne); }
  void vider_racine() override { racine.clear(); }
  void ligne_racine(int rang, const std::string& ligne) override;
  void liste_partie_vider() override { liste_partie.clear(); selection = -1; }
  void liste_partie_ecrire(int rang, const std::string& ligne) override;
  void liste_partie_tronquer(int nb_lignes) override;
  void liste_partie_selectionner(int rang) override { selection = rang; }
  void afficher_orientation(const std::string& texte) override { orientation = texte; }
  void message(const std::string& titre, const std::string& texte) override { messages.push_back(titre + ": " + texte); }
  void traiter_messages() override { ++traitements; }
};

// The display the core talks to; never null.
InterfaceFenetre& fenetre();
// Installs another display (nullptr restores the default one that keeps everything).
void installer_fenetre(InterfaceFenetre* f);

// The main window: the board, the clocks, the game list and the engine's
// output, the menus and the dialog panels. Its handlers keep the names the
// program has always used; each group lives in the source file of its feature:
//   construction.cpp        the window's fixed layout: board area, clock panels, tabs, panels, introduction
//   menus.cpp               the menu bar, its items' state, play modes, options and help
//   boucle.cpp              start-up, the main loop's turns, the deferred handlers, messages, quitting
//   nouvelle_partie.cpp     the new-game pages: training, rated match, two humans
//   joueurs.cpp             the "Joueurs" menu's panels: new player, delete, rename
//   mise_en_place.cpp       the position set-up (tab "Probleme")
//   parametres.cpp          the evaluation parameter dialog TForm7 and its menu items
//   pendules.cpp            clocks and levels
//   navigation.cpp          moving through the game, end of game, draws, resignation
//   tour_ordinateur.cpp     the computer's turn
//   entree_coup.cpp         board clicks and the human's move, click by click
//   interface.cpp           the core's display calls and the board drawing
//   vue3d.cpp               the 3D view: themes, piece sets, clicks on the picture, blind play
//   fichiers_partie.cpp     game files: save, open, the last game at quit and start
//   problemes.cpp           lessons, exercises and problems, and the window of their texts
//   texte_pdn.cpp           games as text and as PDN: export, import and the list of a file's games
//   impression.cpp          printing the game
//   analyse.cpp             game analysis, its window and graph, learning positions and sessions, lessons
//   ouvertures.cpp          the opening book editors and the libraries
//   aide.cpp                the help window, "Documentation" and "Règles"
//   moteur.cpp              the engine « Fort » or « Classique » and its threads, kept in "reglages.ini"
//   langues.cpp             interface languages: menu items, introduction buttons, caption tables
#pragma once
#include <QAbstractButton>
#include <QDialog>
#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "board/impression.h"
#include "board/fenetre.h"
#include "board/etat_global.h"
#include "board/fichier_partie.h"
#include "board/langues.h"
#include "board/reglages.h"
#include "board/regles.h"
#include "display/damier2d.h"
#include "evaluation/parametres.h"
#include "window/items_menu.h"

class TForm1;
class TForm4;
class TFormOuvertures;
class FenetreAide;
class QPrinter;
class QPlainTextEdit;

// What a file dialog asks: open or save, its caption, folder, filter and default suffix.
struct DemandeFichier {
  bool sauver = false;
  QString titre, dossier, filtre, suffixe;
};

// A text shown read-only (a problem's companion text): Windows-1252 decoded,
// resizable, with a button that opens the file in the desktop's text editor.
class FenetreTexte : public QDialog {
 public:
  explicit FenetreTexte(QWidget* parent);
  void montrer(const QString& chemin, const QString& texte);
  QPlainTextEdit* zone() const { return zone_; }
  QString chemin() const { return chemin_; }
 private:
  QPlainTextEdit* zone_;
  QPushButton *editeur_ = nullptr, *fermer_ = nullptr;
  QString chemin_;
};

// A text of the sources (UTF-8) as a Qt string.
inline QString u(const char* utf8) { return QString::fromUtf8(utf8); }
// A run-time text in the interface language.
inline QString u(Message m) { return QString::fromUtf8(texte(m, langue)); }

// The 3D picture of the board (Image5): paints its picture and passes every
// press to `DamierImage1Click`.
class Image3D : public QWidget {
 public:
  Image3D(TForm1* f, QWidget* parent);
  QImage& picture() { return picture_; }
 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
 private:
  TForm1* form_;
  QImage picture_;
};

// The 3D view's panel (Panel10): the theme's table around the picture, when
// its surround is loaded, under the picture and the controls.
class Panneau3D : public QFrame {
 public:
  using QFrame::QFrame;
  QImage entourage;
 protected:
  void paintEvent(QPaintEvent* e) override;
};

// The client area: paints the board canvas and passes every press to `clic`.
class ZoneClient : public QWidget {
 public:
  explicit ZoneClient(TForm1* f);
 protected:
  void childEvent(QChildEvent* e) override;
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
 private:
  TForm1* form_;
};

// A panel showing a caption that acts when clicked, like the program's panels.
class Panneau : public QLabel {
 public:
  Panneau(const QString& nom, const QString& texte, QWidget* parent);
  std::function<void()> sur_clic;
 protected:
  void mousePressEvent(QMouseEvent* e) override;
};

class TForm1 : public QMainWindow, public InterfaceFenetre {
 public:
  TForm1();
  ~TForm1() override;

  // InterfaceFenetre: what the core shows.
  void dessiner_case(int case_, int code) override;
  void marquer_case(int case_, uint32_t couleur) override;
  void placer_pions() override;
  void vider_calcul() override;
  void ajouter_ligne_calcul(const std::string& ligne) override;
  void vider_racine() override;
  void ligne_racine(int rang, const std::string& ligne) override;
  void liste_partie_vider() override;
  void liste_partie_ecrire(int rang, const std::string& ligne) override;
  void liste_partie_tronquer(int nb_lignes) override;
  void liste_partie_selectionner(int rang) override;
  void afficher_pendules() override;
  void replacer_pendules() override;
  void afficher_orientation(const std::string& texte) override;
  void message(const std::string& titre, const std::string& texte) override;
  // A message box in the interface language: %1 and %2 of the text take a and
  // b; a text without them shows a on a line of its own.
  void avertir(Message titre, Message texte, const QString& a = {}, const QString& b = {});
  void traiter_messages() override;

  // Start-up and main loop.
  void FormActivate();
  void Introduction();
  void demarrer(int theme);            // a board button of the introduction panel
  void patienter(bool oui);            // "Patientez" over the window during a job that handles no events
  void tour_boucle();                  // one turn of the main loop
  void planifier_tour();               // runs a turn soon from the event loop
  bool moteur_actif() const { return en_recherche_ > 0 || dans_tour_ordinateur_; }
  bool boucle_lancee() const { return boucle_lancee_; }
  long tours() const { return tours_; }  // turns of the main loop run so far

  // Interface languages.
  void choisir_langue(int l);          // Franais1Click ... Italiano1Click: checks the item, applies the tables
  void bouton_langue(int l);           // Button5, Button6, Button7, Button8, Button2, Button1A of the introduction
  void appliquer_legendes(int l);      // the caption table of a language and the two-state rule
  void langue_au_demarrage();          // the language of "last50.dam" at the first activation
  int langue_cochee() const;           // the checked language item, -1 when none

  // Clicks.
  void clic(int x, int y);
  void clic_plateau(int x, int y);

  // Play modes and options.
  void Ordinateur();                   // "Humain contre humain"
  void Ordinateurcontreordinateur1Click();
  void inverser_joueurs();
  void inverser_joueurs1();
  void pause();
  void Best1Click();
  void Jeuenaveugle1Click();
  void Guide1Click();                  // the help of the checked language
  void Rgles1Click();                  // the rules of the checked language
  FenetreAide* fenetre_aide() const { return fenetre_aide_; }
  void Nouveau2Click();
  void BitBtn15Click();                // starts a training game
  void BitBtn17Click();                // starts a game between two humans
  void quitter();
  void exiter();
  void Change_dir();
  void Change_couleur();
  void Couleur_joue();

  // Board display.
  void compter_pions();
  void numerotation();
  void Inverser();
  void Damier2D1Click();
  void redessiner_vides();

  // The 3D view.
  void Damier3D1Click();
  void Damier3D2Click();
  void Damier3D3Click();
  void Damier3D4Click();
  void Damier3D5Click();
  void Damier3D6Click();
  void Damier3D7Click();
  void Damier3D8Click();
  void decocher_vues();
  void charge3d();
  void charge3dm();
  void charge3da();
  void charge3dc();
  void charge3df();
  void charge3d7();
  void charge3d8();
  bool charger_jeu3d(int jeu);         // the 250 images of a piece set; false at the first missing file
  bool charger_fond(int theme);
  void DamierImage1Click(int x, int y);
  void Editerlimagefichierbmp1Click();
  void verifier_themes();              // themes 3..8 without their board picture cannot be chosen
  int theme_coche() const;             // the checked 3D theme, 0 for the flat board
  bool vue3d_visible() const;
  bool aveugle() const { return aveugle_; }
  long chargements_jeux() const { return chargements_jeux_; }    // piece sets loaded so far
  long chargements_fonds() const { return chargements_fonds_; }  // board pictures loaded so far
  // Where "Editer l'image" saves; an empty answer cancels. A dialog unless replaced.
  std::function<QString()> demander_fichier_bmp;

  // Clocks and levels.
  void ajouter_temps();
  void controle_temps();
  void Horlogeszro1Click();
  void Pause2Click();
  void choisir_niveau(int index);
  void N8Autre1Click();
  void BitBtn24Click();
  void BitBtn25Click();
  void relancer_references();
  void relancer_reference(int camp);
  void afficher_pendule(int camp);
  void valider_coup_humain(int camp_qui_a_joue);

  // Transposition-table sizes.
  void construire_menu_tables(QMenu* parent);
  void choisir_taille_table(int rang);         // one of the eight items, in the order of TAILLES_TABLE
  void appliquer_taille_table(int valeur);     // the size a game file keeps, when the last game is restored

  // The engine and its threads ("Options"), read from "reglages.ini" when the
  // window is built and written there at each change.
  void construire_menu_moteur(QMenu* parent);
  void choisir_moteur(ProfilMoteur p);         // « Moteur Fort », « Moteur Classique »
  void choisir_threads(int n);                 // "Threads > n", 1..THREADS_MAX
  const Reglages& reglages() const { return reglages_; }

  // Game files.
  void save();
  void ouvre();
  void ouvrir_fichier_partie(const QString& nom);
  // A game file to open once the user has chosen a board on the introduction panel.
  void ouvrir_au_demarrage(const QString& nom);
  void restaurer_partie();             // "last50.dam" when a 3D theme starts
  void ecrire_derniere_partie();       // "last50.dam" at quit
  void lire_langue_derniere_partie();  // the language byte of "last50.dam" at start
  void cocher_niveau(int index);       // checks the level item of niveau_index, times unchanged
  // Where a dialog's file goes; an empty answer cancels. A file dialog unless replaced.
  std::function<QString(const DemandeFichier&)> demander_fichier;
  std::string dernier_message;         // the text of the last message box, for the tests

  // Lessons, exercises and problems.
  void Problmes1Click();
  void Button1Click();                 // "Suivant ->"
  void Panel14Click();                 // "Revoir coup"
  void montrer_texte(const std::string& fichier);
  FenetreTexte* fenetre_texte() const { return fenetre_texte_; }

  // Text files and PDN.
  void Crerunfichiertexte1Click();
  void Ouvrirunfichiertexte1Click();
  void ExporterPDN1Click();
  void ListBox16Click();               // ListeOK
  void ListeCancelClick();
  int partie_choisie = 0;              // 256 while the list waits, 255 after Cancel, -1 OK without a line

  // Printing. Prepares the printer (a print dialog unless replaced); false cancels.
  void Imprimer1Click();
  void Button3aClick();                // prints the analysis report
  using PlacementImpression = std::vector<LigneImprimee> (*)(const std::vector<std::string>&, int, int);
  void imprimer(const QString& document, const std::vector<std::string>& lignes, PlacementImpression placer);
  std::function<bool(QPrinter&)> preparer_impression;

  // Navigation, end of game, draws.
  void reprise();
  void avancer();
  void revenir_debut();
  void Aller_fin();
  void revenir_n(int ligne);
  void fin_de_partie(int type);
  void ProposernulClick();
  void BitBtn14Click();
  void Annul_nulClick();
  void AbandonClick();
  void proposer_nul_ordinateur();      // shows or hides Match_nul after the computer's choice

  // The computer's turn and the human's move.
  void jouer_ordinateur();
  void montrer_coup_ordinateur(const Coup& c);
  void entree_coup(int s);
  void finir_coup(int s);

  // Analysis, learning and lessons (analyse.cpp).
  void Analyser();
  void fin_analyse();
  void ListBox4Click(int ligne);
  void Button3Click();                 // exports the report
  void Lancerunesession1Click();
  void Arrterlasession1Click();
  void Apprendreposition1Click();
  void Learn_noClick();
  void Chargerdesleons1Click();
  bool analyse_en_cours() const { return en_analyse_; }
  long parties_session() const { return parties_session_; }  // games a session has started so far
  // The level a learning session plays and analyses at, at least.
  int32_t niveau_session = 500;
  // Opening books and libraries (ouvertures.cpp).
  void Ouverturespourlesblancs1Click();
  void Ouverturespourlesnoirs1Click();
  void Nouvelle_ouv();
  void Changerbibliothqueouvertures1Click();
  void ouvrir_editeur(TFormOuvertures* e);
  void Valide_OuvertureClick(TFormOuvertures* e);
  void enregistrer_bibliotheque(TFormOuvertures* e);  // "Enregistrer": the library, then the active book
  void fermer_editeurs();
  TForm4* Form4 = nullptr;
  TFormOuvertures *Form2 = nullptr, *Form3 = nullptr;
  QFrame *Panel17 = nullptr, *Learn = nullptr;
  QListWidget* ListBox6 = nullptr;
  QPushButton *Button10 = nullptr, *Button11 = nullptr, *Button12 = nullptr, *Button13 = nullptr,
              *Learn_yes = nullptr, *Learn_no = nullptr;

  // Access for the features and the tests. A menu's entry is its menu action.
  QAction* action(Item i) const { return items_[static_cast<int>(i)]; }
  QMenu* menu(Item i) const { return menus_[static_cast<int>(i)]; }
  bool coche(Item i) const { return action(i)->isChecked(); }
  void cocher(Item i, bool oui) { action(i)->setChecked(oui); }
  void activer(Item i, bool oui) { action(i)->setEnabled(oui); }
  // The same by objectName; an unknown name stops the program.
  QAction* action(const char* nom) const { return action(item_nomme(nom)); }
  bool coche(const char* nom) const { return coche(item_nomme(nom)); }
  void cocher(const char* nom, bool oui) { cocher(item_nomme(nom), oui); }
  Damier2D& damier2d() { return dessin_; }
  ZoneClient* zone() const { return zone_; }
  QTimer* Timer1() const { return timer1_; }

  // Controls, by the names the program gives them.
  QWidget *Intro = nullptr, *Panel6 = nullptr, *Panel7 = nullptr, *Probleme = nullptr;
  QFrame *Match_nul = nullptr, *fin_de_parties = nullptr, *Panel9 = nullptr, *Panel8 = nullptr;
  QTabWidget *Onglet = nullptr, *Nouvelle_partie = nullptr;
  QWidget *Liste = nullptr, *Calcul = nullptr, *Probleme0 = nullptr;
  QListWidget *ListBox1 = nullptr, *ListBox2 = nullptr, *ListBox5 = nullptr;
  QLabel *Nom_blanc = nullptr, *Nom_noir = nullptr, *minblanc = nullptr, *secblanc = nullptr, *minnoir = nullptr,
         *secnoir = nullptr, *Nbpionsblancs = nullptr, *Nbpionsnoirs = nullptr, *Label29 = nullptr,
         *Label30 = nullptr, *Label31 = nullptr, *qui_gagne = nullptr, *Resultat_noir = nullptr,
         *Resultat_blanc = nullptr, *Label13 = nullptr;
  Panneau *Couleurordi = nullptr, *Couleurjoue = nullptr, *Bas_Haut = nullptr, *Proposernul = nullptr,
          *Nulrefus = nullptr, *Panel11 = nullptr, *Zut = nullptr, *Abandon = nullptr, *Patientez = nullptr;
  QPushButton *Abandon1 = nullptr, *Abandon2 = nullptr, *BitBtn13 = nullptr, *BitBtn14 = nullptr,
              *Annul_nul = nullptr, *BitBtn24 = nullptr, *BitBtn25 = nullptr, *BitBtn6 = nullptr, *Joue = nullptr,
              *Button9 = nullptr, *BitBtn15 = nullptr, *Annule_nouveau = nullptr, *BitBtn17 = nullptr,
              *BitBtn19 = nullptr;
  QToolButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr, *SpeedButton4 = nullptr,
              *SpeedButton5 = nullptr;
  QLineEdit *Nbminutes = nullptr, *Joueur0 = nullptr, *Joueur2 = nullptr, *Joueur3 = nullptr;
  QRadioButton *Grivolat_blanc = nullptr, *Grivolat_noir = nullptr;
  Panneau3D* Panel10 = nullptr;
  QFrame *Horlogeblanc3d = nullptr, *Horlogenoir3d = nullptr;
  Image3D* Image5 = nullptr;
  QLabel *Nbb3d = nullptr, *Nbn3d = nullptr, *Nbcoups3d = nullptr, *Nom_blanc3d = nullptr, *Nom_noir3d = nullptr,
         *Pendule_blanc3d = nullptr, *Pendule_noir3d = nullptr;
  Panneau *Panel13 = nullptr, *Panel14 = nullptr;
  QFrame* Panel2 = nullptr;
  QListWidget* ListBox16 = nullptr;
  QPushButton *ListeOK = nullptr, *ListeCancel = nullptr;

  // Players and results, the position set-up, the parameter dialog
  // (nouvelle_partie.cpp, joueurs.cpp, mise_en_place.cpp, parametres.cpp).
  void BitBtn16Click();                // starts a rated match
  void RamenerGrivolatClick();
  void charger_listes_joueurs();       // the players files into the pages' lists
  void afficher_listes_joueurs();
  void sauver_table_joueurs();         // both files, or a message; the lists show the table
  void Match21Click();                 // "Nouveau joueur"
  void BitBtn22Click();
  void Effacerunjoueur1Click();
  void BitBtn20Click();
  void Changerlesnoms1Click();
  void OKjoueurClick();
  void Installeruneposition1Click();
  void Entrerpositionclick();
  void OngletChange(int index);
  void choisir_piece(int code);        // SpeedButton10..14
  void poser_clic(int s);              // a board click during the set-up
  void vider();
  void afficher_eval_stat();
  void Changerlesparamtres1Click();
  void Sauverlesparamtres1Click();
  void Chargerdesparamtres1Click();
  void parametreOKClick();
  bool parametres_en_attente() const { return parametres_attente_.has_value(); }
  // Where "Sauver/Charger les paramètres" write or read; an empty answer
  // cancels. A file dialog unless replaced.
  std::function<QString(bool sauver)> demander_fichier_par;

  QWidget *Nouveau_joueur = nullptr, *Efface_j = nullptr, *Joueurs = nullptr;
  QListWidget *ListBox8 = nullptr, *ListBox9 = nullptr, *ListBox10 = nullptr, *ListBox11 = nullptr,
              *ListBox12 = nullptr, *ListBox13 = nullptr, *ListBox14 = nullptr, *ListBox15 = nullptr;
  QLineEdit *Joueur1 = nullptr, *Joueur = nullptr, *joueur_efface = nullptr, *Edit2 = nullptr, *Edit3 = nullptr,
            *Blancs = nullptr, *Noirs = nullptr;
  QRadioButton *Grivolat_blanc1 = nullptr, *Grivolat_noir1 = nullptr, *K1600 = nullptr, *K1700 = nullptr,
               *K1800 = nullptr;
  QPushButton *RamenerGrivolat = nullptr, *BitBtn16 = nullptr, *BitBtn18 = nullptr, *BitBtn20 = nullptr,
              *BitBtn21 = nullptr, *BitBtn22 = nullptr, *BitBtn23 = nullptr, *OKjoueur = nullptr,
              *Cancel_joueurs = nullptr, *vider1 = nullptr, *remplir1 = nullptr;
  QToolButton* SpeedButtons_pieces[5] = {};  // SpeedButton10..14: white man, white king, black man, black king, empty
  QLabel* Piontemoin = nullptr;
  class TForm7* Form7 = nullptr;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void construire();
  void construire_menus();
  void construire_langues();
  void ouvrir_document_aide(const char* const (&fichiers)[6]);  // by language index
  void construire_intro();
  void construire_onglets();
  void construire_panneaux();
  void construire_vue3d();
  void choisir_theme3d(int n);
  void dessiner_case3d(int s, int code);
  void afficher_pendule3d(int camp);
  QAction* ajouter_action(QMenu* m, Item i, const QString& texte, const QKeySequence& raccourci = {},
                          bool cochable = false, bool coche_ = false);
  QMenu* ajouter_menu(QMenu* parent, Item i, const QString& texte);
  // Runs f when the action or button fires, then lets the main loop take up
  // whatever f left for it.
  template <class Source, class Signal>
  void relier(Source* source, Signal signal, std::function<void()> f) {
    QObject::connect(source, signal, this, [this, f = std::move(f)] {
      f();
      planifier_tour();
    });
  }
  void relier(QAction* a, std::function<void()> f) { relier(a, &QAction::triggered, std::move(f)); }
  void relier(QAbstractButton* b, std::function<void()> f) { relier(b, &QAbstractButton::clicked, std::move(f)); }
  QPushButton* bouton(QWidget* parent, const char* nom, const char* texte, QRect r, std::function<void()> f);
  QFrame* panneau(const char* nom, QRect r);
  void construire_nouvelle_partie();
  void construire_problemes();         // the panels "Suivant ->" and "Revoir coup"
  void construire_liste_textes();      // Panel2, the list of a text file's games
  bool charger_probleme(const std::string& fichier, bool premier);
  QString choisir_fichier(const DemandeFichier& d);
  void reconstruire_apres_chargement(const ReglagesPartie& r, bool changer_niveau);
  void ecrire_fichier_partie(const std::string& nom);  // says when it failed or kept only 252 half-moves
  void importer_partie(int g);         // game g of the text or PDN file read last, as a new game
  // Runs a handler that changes the game now, or right after the running search
  // when the engine is busy; the search is stopped (and its result discarded).
  void apres_recherche(std::function<void()> f, bool abandon);
  void executer_differes();
  void etat_menus();
  // Computer against computer: "Fichier" keeps only the item that ends the
  // mode; the items turned off for it come back when it ends.
  void reduire_fichier(bool oui);
  void charger_entree(uint8_t nouveau_demi_coup);
  void terminer();
  void montrer_labels_prise(bool oui);
  QString texte_ordinateur_couleur() const;
  void annuler_saisie();               // drops the move being entered
  // Shows a capture of more than one piece step by step: the piece on each
  // intermediate landing square chemin[1..nb_prises-1] for half a second, then on t.
  void montrer_chemin_prise(const uint8_t* chemin, int nb_prises, int piece, int t);
  void commencer_partie();             // the board, list, clocks and panels of a new game
  void poser_depart();                 // records and shows the new game's first position
  void afficher_noms();
  void construire_mise_en_place();
  void construire_joueurs();
  void construire_parametres();
  void placer_joueurs(bool ordinateur_noir, const QString& humain);  // names and sides of a game against the computer
  void montrer_panneau(QWidget* panneau);
  void appliquer_parametres();         // the values of the last OK, once no search runs
  QWidget* onglet_precedent_ = nullptr;
  std::optional<Parametres> parametres_attente_;
  void changer_reglages(const Reglages& r);   // marks, file, then the engine once no search runs
  void cocher_reglages();
  Reglages reglages_;                  // the user's choice, which the engine takes at its next search
  QTimer* attente_parametres_ = nullptr;
  void construire_etude();             // the analysis and learning controls, windows and menu items
  void construire_ouvertures();        // the book editors and the library menu items
  void lancer_analyse();
  void terminer_analyse();             // the menus and options as before the analysis
  void fin_session_analyse();
  // A file of "Parametres" chosen by the user; empty when cancelled.
  QString fichier_parametres(bool sauver, const QString& titre, const QString& filtre, const QString& extension);

  Damier2D dessin_;
  QImage images3d_[5][51];             // the current piece set, by piece code and slot
  QImage fond3d_;                      // the overlay of the current theme
  int fond_image5_ = 0;                // theme whose board picture Image5 holds, 0 none
  bool aveugle_ = false;
  long chargements_jeux_ = 0, chargements_fonds_ = 0;
  ZoneClient* zone_ = nullptr;
  QTimer* timer1_ = nullptr;
  std::array<QAction*, NB_ITEMS> items_{};
  std::array<QMenu*, NB_ITEMS> menus_{};
  QList<QAction*> fichier_eteints_;
  std::vector<std::function<void()>> differes_;
  std::vector<std::pair<std::string, std::string>> messages_differes_;
  int en_recherche_ = 0;
  long tours_ = 0;
  bool dans_tour_ = false;
  bool dans_tour_ordinateur_ = false;
  bool tour_planifie_ = false;
  bool boucle_lancee_ = false;
  QString fichier_demarrage_;  // set by ouvrir_au_demarrage, opened by demarrer
  bool deja_reflechi_ = false;
  bool derniere_recherche_adverse_ = false;
  bool active_une_fois_ = false;
  bool termine_ = false;
  FenetreTexte* fenetre_texte_ = nullptr;
  FenetreAide* fenetre_aide_ = nullptr;
  std::string probleme_courant;        // the problem file shown
  uint8_t revoir = 0;                  // 1 while "Revoir coup" reloads the current problem
  std::string texte_lu_;               // the text file whose games Panel2 lists
  bool en_analyse_ = false;
  bool reflexion_avant_analyse = false;
  long parties_session_ = 0;
  friend class ZoneClient;
  friend class Image3D;
};

// The one main window, once built.
TForm1* Form1();

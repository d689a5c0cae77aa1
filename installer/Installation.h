// The installation run: every step from the command line to the final
// report, on the script, the archive reader and the platform, shown through
// an interface that the window (svMain) and the silent mode implement.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "installer/Copie.h"
#include "installer/InsFile.h"
#include "installer/Plateforme.h"
#include "installer/Script.h"

namespace sembrit {

enum class Icone { Information, Attention, Erreur };

struct TDialogueParametres {
  std::string Titre, LibelleDossier, LibelleGroupe, Parcourir, Continuer, Annuler;
  std::string Destination, Groupe;  // in: proposed; out: chosen
  std::vector<std::string> Groupes;
  bool DossierFige = false;  // UserNoChangeDir
  // The OK button: false keeps the dialog open (the destination is then reset).
  std::function<bool(std::string& destination)> Valider;
};

class TInterfaceRun {
 public:
  virtual ~TInterfaceRun() = default;
  virtual void message(const std::string& texte, const std::string& titre, Icone icone) = 0;
  // Yes or No.
  virtual bool question(const std::string& texte, const std::string& titre) = 0;
  // OK or Cancel.
  virtual bool ok_annuler(const std::string& texte, const std::string& titre) = 0;
  virtual void sablier(bool) {}
  // The title screen: colours, texts, and the logo file (empty for none), read at once.
  virtual void montrer_titre(const TApplication& application, const std::string& logo) = 0;
  virtual bool parametres(TDialogueParametres& dialogue) = 0;
  // The progress window, shown with this caption.
  virtual void progression(const std::string& titre) = 0;
  virtual void libelle(const std::string& texte) = 0;
  virtual void barre(int pourcentage) = 0;
  virtual void fermer_progression() = 0;
  // Lets the screen repaint, then waits.
  virtual void attendre(int millisecondes) = 0;
};

// The Browse button's rule: from the text of the field, the folder to open
// the browser at (empty: none) and the part cut off, which follows the chosen
// folder unless it is only a separator.
struct TParcours {
  std::string Depart, Reste;
};
TParcours preparer_parcours(const std::string& texte, const std::function<bool(const std::string&)>& est_dossier);
std::string apres_parcours(const std::string& choisi, const TParcours& parcours);

class TInstallation {
 public:
  // dossier_moteur: where the engine and "install.dat" lie.
  TInstallation(TInterfaceRun& ui, TPlateforme& plateforme, std::string dossier_moteur);
  ~TInstallation();
  // arguments[0] is the setup file; none: the engine was started on its own.
  // Returns the exit status: 0 when the installation completed.
  int executer(const std::vector<std::string>& arguments);

  bool Completed = false;

 private:
  bool lire_script();
  void montrer_titre();
  bool choisir_destination();
  bool lire_etats();
  bool verifier_espace();
  void extraire_annexe(const std::string& nom, const std::string& dossier, std::string* chemin);
  void commencer_enregistrement();
  bool copier();
  void creer_liens();
  bool creer_lien(const std::string& entree, const std::string& dossier, int numero);
  void mettre_a_jour_registre();
  void enregistrer_composants();
  void finir();
  void enregistrer(std::string_view section, const std::string& cle, const std::string& valeur);
  void nouveau_disque(int numero, std::string& nom);
  std::string t(std::string_view cle) const { return titre(*script_, cle); }
  std::string m(std::string_view cle) const { return message(*script_, cle); }

  TInterfaceRun& ui_;
  TPlateforme& p_;
  std::string dossier_moteur_, setup_, source_;
  bool single_file_ = true;
  bool need_reboot_ = false;
  std::unique_ptr<TInsFile> script_;
  TApplication a_;
  std::string information_, error_, warning_, progression_;
  std::string dest_dir_, group_name_;
  TContexteMacros macros_;
  int64_t total_size_ = 0;
  std::vector<TFichier> fichiers_;
  std::vector<std::string> shared_list_;
  std::unique_ptr<TInsFile> uninstall_data_;
};

}  // namespace sembrit

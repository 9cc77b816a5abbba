#pragma once
// The central table of the program's messages. Texts are used exactly as they stand;
// every message shown to the user comes from here. Each area keeps its own block.
#include <QDir>
#include <QString>

namespace constmes {

// --- vectors, complex numbers, linear systems
inline const QString erSystemeLineaire = QStringLiteral("Erreur résolution système linéaire");
inline const QString erPuissanceNonEntiere = QStringLiteral("Puissance non entière");

// --- physical units
inline const QString erUniteIncorrecte = QStringLiteral("Unité incorrecte");
inline const QString dBDecade = QStringLiteral("dB/décade");

// --- angle unit of the document, indexed by AngleEnDegre
inline const QString NomAngle[2] = {QStringLiteral("Radian"), QStringLiteral("Degré")};
inline const QString HintAngle[2] = {QStringLiteral("Cliquer pour passer en °"),
                                     QStringLiteral("Cliquer pour passer en radian")};

// --- uncertainty display of the value grids, indexed by its state (shown or not)
inline const QString TexteIncertitude[2] = {QStringLiteral("Afficher les incertitudes"),
                                            QStringLiteral("Masquer les incertitudes")};

// --- preferences file: followed by X, Y or T, the keys of the image windows' units
inline const QString stUniteIni = QStringLiteral("Unite");

// --- main window
inline const QString TitreProgramme = QStringLiteral("Mesuriel");
inline const QString AideInitiale = QStringLiteral("Sélectionner Fichier/(Nouveau ou Ouvrir)");
inline const QString SauvegardeDes = QStringLiteral("Sauvegarde des ");
inline const QString ModificationsDe = QStringLiteral("modifications de "); // + file name
inline const QString DonneesSansNom = QStringLiteral("données");
inline const QString QuestionAngleRadian = QStringLiteral("Angle en radian");
inline const QString QuestionAngleDegre = QStringLiteral("Angle en degré");
inline const QString AideNouveauOuvrir = QStringLiteral("Sélectionner Fichier Nouveau ou Ouvrir");
inline const QString VariableControle = QStringLiteral("Variable de contrôle");
// The expressions memo of a new simulation document: the first line, the example for the angle unit in use
// (indexed as NomAngle: radian, degree), the last line. The example draws one period of a
// sine over the default range of t, 0 to 1.
inline const QString MemoSimulation[2] = {QStringLiteral("'Tapez sur une ligne des expressions du type"),
                                          QStringLiteral("'ou sélectionner Fichier/Ouvrir")};
inline const QString ExempleSimulation[2] = {QStringLiteral("'y=3*sin(2*pi*t)"), QStringLiteral("'y=3*sin(360*t)")};
// The file kinds of the open dialog, the first one selected: every kind the program opens,
// so that a folder of examples or of data shows whole.
inline const QString FiltresOuvrir[6] = {
    QStringLiteral("Documents et données (*.mw3 *.mxml *.csv *.wav *.txt)"), QStringLiteral("Mesuriel (*.mxml)"), QStringLiteral("Mesuriel Windows (*.mw3)"),
    QStringLiteral("Tableur csv (*.csv)"), QStringLiteral("Fichier son WAV (*.wav)"),
    QStringLiteral("Texte (Tab) (*.txt)")};

// --- document, recent-file and page commands of the main window
inline const QString FichierNonTrouve = QStringLiteral("Fichier non trouvé"); // + " : " + name
inline const QString NExistePlus = QStringLiteral(" n'existe plus");         // after a file name
inline const QString TitreOuvrir = QStringLiteral("Ouvrir");
inline const QString TitreFusionner = QStringLiteral("Fusionner");
inline const QString TitreSauvegardeMesuriel = QStringLiteral("Sauvegarde au format Mesuriel");
inline const QString TitreSauvegardeCSV = QStringLiteral("Sauvegarde au format CSV");
inline const QString SuppressionPage = QStringLiteral("Suppression de la page n°%s"); // %s: number
inline const QString AnnulerSuppression = QStringLiteral("Annuler suppression");
inline const QString AnnulerSuppressionDe = QStringLiteral("Annuler suppression de "); // + what
inline const QString UndoPage = QStringLiteral("page");
inline const QString UndoPoints = QStringLiteral("points");
inline const QString ChoixPagesActives = QStringLiteral("Choix des pages actives");

// --- Help menu and about box
inline const QString AideIntrouvable = QStringLiteral("impossible de trouver l'aide");
inline const QString ImpossibleAcceder = QStringLiteral("Impossible d'accéder à "); // + what
inline const QString AideMesuriel = QStringLiteral("Aide Mesuriel");
inline const QString AccesImpossible = QStringLiteral("Accès impossible à "); // + address
inline const QString NomProduit = QStringLiteral("Mesuriel pour Linux");

// --- WAV sound reader
inline const QString erWavPCM = QStringLiteral("Format de fichier attendu : PCM");
inline const QString erWavPCMLineaire = QStringLiteral("Format de fichier attendu : PCM linéaire");
inline const QString erWavSousFormat =
    QStringLiteral("Format de fichier attendu : PCM linéaire (format du fichier : %1)"); // %1: its format
inline const QString erWavBits = QStringLiteral("Format de fichier attendu : PCM 8/16/24/32 bits");
inline const QString erWavCanaux = QStringLiteral("Format de fichier attendu : mono ou stéréo");
inline const QString erWavInexistant = QStringLiteral("Le fichier %1 n'existe pas"); // %1: name
inline const QString erWavOuverture = QStringLiteral("Problème d'ouverture du fichier .wav");
inline const QString erWavLecture = QStringLiteral("Problème de lecture du fichier .wav");

// --- number entry
inline const QString erNombreMalEcrit = QStringLiteral("Nombre mal écrit");
inline const QString erIdentificateurTropLong = QStringLiteral("Identificateur trop long");
inline const QString erInterne = QStringLiteral("Erreur interne");
inline const QString erExpressionTropCompliquee = QStringLiteral("Expression trop compliquée");
inline const QString erChaineVide = QStringLiteral("chaine vide");
inline const QString erNombre = QStringLiteral("Erreur nombre");
inline const QString erParentheseOuvrante = QStringLiteral("Erreur (");
inline const QString erParentheseFermante = QStringLiteral("Erreur )");
// A field's text that its reader does not read whole: the field keeps its value.
// %1: the text typed, %2: the reader's message
inline const QString erSaisieRefusee = QStringLiteral("Saisie « %1 » refusée : %2. La valeur précédente est gardée.");
// A key that no text of the field could hold, refused where it is typed. %1: the character
inline const QString erToucheRefusee = QStringLiteral("Le caractère « %1 » ne peut pas entrer dans ce nombre");
inline const QString erHorsLimites = QStringLiteral("« %1 » n'est pas une valeur de ce champ (de %2 à %3)");

// --- formula scanner
inline const QString erCaractereInterdit = QStringLiteral("Caractère interdit");
inline const QString erTexteHorsIf = QStringLiteral("Texte en dehors d'un IF");
inline const QString erOperateurHorsIf = QStringLiteral("Opérateur interdit en dehors de IF");

// --- pages
inline const QString erSupprDonneesSelect = QStringLiteral("Suppression des données sélectionnées");

// --- graph kernel
inline const QString erNombreGraduations =
    QStringLiteral("Nombre de graduations <2 ou >64 => retour au mode automatique");
inline const QString PasDeDonnees = QStringLiteral("Pas de données");
inline const QString HistogrammeResidus = QStringLiteral("Histogramme des résidus");

// --- undo of deletions
inline const QString erRestaurePage = QStringLiteral("Annulation impossible : 32 pages au maximum");
inline const QString erRestaureGrandeur =
    QStringLiteral("Annulation impossible : 100 grandeurs au maximum");

// --- models
inline const QString erEquaDiffIntervalle =
    QStringLiteral("Equation différentielle : il faut au moins deux points dans l'intervalle");
inline const QString erSyntaxeModele = QStringLiteral("Syntaxe des fonctions : nom='expression");
inline const QString erAucunModele = QStringLiteral(
    "Aucun modèle à ajuster : écrire une ligne de modèle, y=a*x+b par exemple (une ligne commençant par ' ou ; est un commentaire)");
inline const QString erOrdreEquaDiff = QStringLiteral("Equation différentielle d'ordre 1 ou 2");
inline const QString erAbscisseEquaDiff =
    QStringLiteral("La variable explicative des équa. diff. est la première colonne");
inline const QString erSuperpositionPages =
    QStringLiteral("Désactiver le mode superposition de pages");

// --- model text and fit
inline const QString erMaxModeles = QStringLiteral("Nombre maximum de modèles : 4");
inline const QString erDonneesNonCoherentes = QStringLiteral("Données non cohérentes avec le modèle");
inline const QString erTypeModeles =
    QStringLiteral("Les modèles doivent être de même type : fonction OU équa. diff. d'ordre 1 OU 2");
inline const QString ModificationGraphe = QStringLiteral("Modification du graphe selon modèle ?");
inline const QString erNombreValeursModele =
    QStringLiteral("Modélisation impossible : nombre de valeurs < nombre de paramètres");
inline const QString erDomaineDefinition = QStringLiteral("Fonction hors de son domaine de définition");
inline const QString erCalcul = QStringLiteral("Erreur de calcul");
// A model so large or so steep at a point that its squared deviation or its weight overflows.
inline const QString erDepassementModele =
    QStringLiteral("Modèle trop grand ou trop raide pour être comparé aux données (dépassement de capacité)");
inline const QString erDivergence = QStringLiteral("Divergence de la modélisation");
inline const QString erIterationsModele =
    QStringLiteral("Arrêt de la modélisation au bout de 32 itérations");
// %1: the parameter's name; %1 of the plural form: the names joined by ", "
inline const QString erParametreIndetermine =
    QStringLiteral("Paramètre %1 indéterminé : le modèle n'en dépend pas sur ces données");
inline const QString erParametresIndetermines =
    QStringLiteral("Paramètres %1 indéterminés : le modèle n'en dépend pas sur ces données");

// --- formula evaluation
inline const QString erFonctionNonInitialisee = QStringLiteral("Fonction non initialisée");
inline const QString erOperationInvalide = QStringLiteral("Opération en virgule flottante incorrecte");
inline const QString erNiveauHorsSignal = QStringLiteral("Niveau hors du signal");
inline const QString erIntegralePoints = QStringLiteral("Intégrale impossible : moins de deux points");

// --- page recalculation, systems, simulated abscissa
inline const QString erSystemeMaxi =
    QStringLiteral("Le nombre maxi d'équations dans un système est de 4");
inline const QString erValeurInitiale = QStringLiteral("Valeur initiale non définie : "); // + name
inline const QString erOrdreLissage = QStringLiteral("Ordre de lissage : entre 1 et 32");
inline const QString erSimulationLog =
    QStringLiteral("Echelle logarithmique impossible : une borne est nulle");
inline const QString erValeurInfinie = QStringLiteral("Valeur infinie (division par zéro ?)");
inline const QString sigIntervalleTemps = QStringLiteral("Intervalle de temps");

// --- formula parser
inline const QString erExpressionVide = QStringLiteral("Expression vide");
inline const QString erSyntaxe = QStringLiteral("Erreur de syntaxe");
inline const QString erManqueParOuvrante = QStringLiteral("Manque (");
inline const QString erManqueParFermante = QStringLiteral("Manque )");
inline const QString erManqueVirgule = QStringLiteral("Manque ,");
inline const QString erVariableInterdite = QStringLiteral("Variable interdite");
// %1: the name read
inline const QString erVariableNonReconnue = QStringLiteral("Variable non reconnue : %1");
// %1: the name of the quantity defined
inline const QString erDefinitionCirculaire =
    QStringLiteral("Définition circulaire : %1 utilise sa propre valeur");
inline const QString erTropDeParametres = QStringLiteral("Trop de paramètres");
inline const QString erInterditHorsVariables = QStringLiteral("Interdit en dehors des variables");
inline const QString erCrochetAttendu = QStringLiteral("] attendu");
inline const QString erPageNombre = QStringLiteral("page(nombre)");
inline const QString erSyntaxeIncertitude = QStringLiteral("Syntaxe de l'incertitude type : u(X)");
inline const QString erResultatReel = QStringLiteral("Le résultat doit être réel (Re;Im;Arg;Abs)");
inline const QString erPosminPosmax = QStringLiteral(
    "Posmin; posmax remplacés par pos(variable;équation;[up|down|mini|maxi])");

// --- column-wide functions in formulas
inline const QString erIsolement =
    QStringLiteral("Les fonctions Intg Diff Harm Filtre ... doivent être utilisées isolément");
inline const QString erGrandeurTexte = QStringLiteral("Calcul impossible avec une grandeur texte");
inline const QString erVariableAttendue = QStringLiteral("Variable attendue");
inline const QString erMuetteExistante =
    QStringLiteral("Nom interdit pour une variable muette (déjà existant)");
inline const QString erManqueParametreSolve =
    QStringLiteral("Manque un paramètre : solve(equation,min,max)");

// --- complex numbers in formulas
inline const QString erFonctionComplexe = QStringLiteral("Fonction interdite dans les complexes");
inline const QString erOperateurComplexe = QStringLiteral("Operateur interdit dans les complexes");
inline const QString erExposantComplexe =
    QStringLiteral("Exposant uniquement entier à l'intérieur des complexes");

// --- quantity names
inline const QString erNomVide = QStringLiteral("Nom vide");
inline const QString erNomLettre = QStringLiteral("Un nom doit commencer par une lettre");
inline const QString erNomConstante = QStringLiteral("Nom interdit (j^2=-1 pi=3.1416)");
inline const QString erNomFonction =
    QStringLiteral("Nom interdit (nom de fonction : Im Re Arg Min Max...)");
inline const QString erNomExistant = QStringLiteral("Nom interdit (déjà existant)");
inline const QString erCaractereNom = QStringLiteral("Caractère interdit dans un nom");
// Names, units and meanings are kept on one line of the native file.
inline const QString erRetourLigne =
    QStringLiteral("Retour à la ligne interdit dans un nom, une unité ou une signification");
// %1: the quantity whose name, unit or meaning read from a file held a line break
inline const QString RetourLigneRemplace = QStringLiteral("Retour à la ligne remplacé par un blanc : %1");
// A merged table's column in another unit than the document's quantity. %1: the column's
// title, %2: its unit, %3: the quantity's unit.
inline const QString ColonneConvertie = QStringLiteral("Colonne « %1 » convertie de %2 en %3");
// The column of a second header line of a table (%1: its title) in a unit (%2) that its
// quantity (%3, in %4) cannot take: its cells (%5) are not read.
inline const QString ColonneAutreUnite =
    QStringLiteral("Colonne « %1 » : unité %2, la grandeur %3 en %4, %5 cellules non lues");
// A table's column whose unit (%2) does not read: kept as written, without a dimension. %1:
// the quantity of the column.
inline const QString erUniteFusion =
    QStringLiteral("Fusion impossible : la colonne « %1 » est en %2, la grandeur du document en %3");
// The same for one cell (%1 to %4 as above).
inline const QString ColonneAutreUniteUne =
    QStringLiteral("Colonne « %1 » : unité %2, la grandeur %3 en %4, 1 cellule non lue");
// A merged table whose titles (%1) are not the document's experimental Variables (%2), each
// between « », separated by commas.
inline const QString erNomsFusion = QStringLiteral(
    "Fusion impossible : les colonnes du fichier (%1) ne sont pas les grandeurs expérimentales du document (%2)");
// A later header of a merged table (line %1) whose titles %2 name none of the document's
// experimental Variables (%3): its rows (%4) are not read.
inline const QString EnteteNonLu = QStringLiteral(
    "En-tête de la ligne %1 : colonnes %2 qui ne sont pas des grandeurs expérimentales du document (%3), lignes non lues : %4");

// --- quantity dialogs (creation, modification, choice, keyboard entry)
inline const QString erMaxGrandeurs = QStringLiteral("Nombre maximum de grandeurs : 100");
// %1: the unit typed
inline const QString UniteNonReconnue = QStringLiteral("Unité non reconnue : « %1 », vous confirmez ?");
inline constexpr int AideUniteNonReconnue = 67; // help context of the question above
inline const QString GrandeurNonNumerique = QStringLiteral("Utilisation d'une grandeur non numérique");
inline const QString erVariableNonNumerique = QStringLiteral("Variable non numérique");
inline const QString SuppressionDe = QStringLiteral("Suppression de %s"); // %s: the quantity's name
// The choice dialog by operation (delete, sort, continuous phase): caption and two lines.
inline const QString TitreOperation[3] = {QStringLiteral("Suppression d'une grandeur"),
                                          QStringLiteral("Tri des données selon une variable"),
                                          QStringLiteral("Phase continue")};
inline const QString Ligne1Operation[3] = {QStringLiteral("les variables calculées sont supprimées"),
                                           QStringLiteral("tri des données"),
                                           QStringLiteral("rend continue la variable sélectionnée")};
inline const QString Ligne2Operation[3] = {QStringLiteral("en supprimant la ligne du mémo expression"),
                                           QStringLiteral("selon la variable sélectionnée"),
                                           QStringLiteral("en effectuant un modulo 360°")};
// The digits of a display format: "Nombre de " and the word.
inline const QString NombreDe = QStringLiteral("Nombre de ");
inline const QString MotChiffres = QStringLiteral("chiffres");
inline const QString MotDecimales = QStringLiteral("décimales");
inline const QString MotBits = QStringLiteral("bits");
// Names of the kinds of quantities (TgenreGrandeur) and of the ways of computation
// (TgenreCalcul), in the order of their enumerations.
inline const QString NomGenreGrandeur[7] = {
    QStringLiteral("Variable"), QStringLiteral("Paramètre"), QStringLiteral("Paramètre global"),
    QStringLiteral("Paramètre de modèle"), QStringLiteral("Paramètre de modèle (y')"),
    QStringLiteral("Paramètre de modèle (y'')"), QStringLiteral("Paramètre global de modèle")};
inline const QString NomGenreCalcul[22] = {
    QStringLiteral("expérimentale"), QStringLiteral("fonction"), QStringLiteral("dérivée"),
    QStringLiteral("dérivée seconde"), QStringLiteral("lissage"), QStringLiteral("fréquence instantanée"),
    QStringLiteral("phase continue"), QStringLiteral("équation"), QStringLiteral("équa. diff. d'ordre 1"),
    QStringLiteral("équa. diff. d'ordre 2"), QStringLiteral("filtrage"), QStringLiteral("définition de filtre"),
    QStringLiteral("retard"), QStringLiteral("enveloppe"), QStringLiteral("harmonique"),
    QStringLiteral("corrélation"), QStringLiteral("intégrale"), QStringLiteral("à affecter"),
    QStringLiteral("définie plus loin"), QStringLiteral("texte"), QStringLiteral("récurrence"),
    QStringLiteral("décalage")};

// --- native data file
// A file (%1) that could not be written; EcritureFichier gives it with the file's name.
inline const QString erEcritureFichier = QStringLiteral("Erreur d'écriture du fichier %1");
// A file the user protected against writing (%1: its name), which no save replaces.
inline const QString erFichierProtege = QStringLiteral("Le fichier %1 est protégé en écriture : il n'est pas remplacé");
// A recovery copy beside the file %1 (%2: the copy) that the file's mark does not name: it is
// neither put back nor removed.
inline const QString AvisCopieEtrangere = QStringLiteral(
    "Une copie laissée par un autre utilisateur se trouve à côté du fichier %1 (%2) : elle n'est ni utilisée ni effacée");
// The same for many copies beside the file %1: their number (%2) and the first few names (%3).
inline const QString AvisCopiesEtrangeres = QStringLiteral(
    "%2 copies laissées par d'autres utilisateurs se trouvent à côté du fichier %1 (%3) : elles ne sont ni utilisées ni effacées");
// An in-place save that waited in vain for the programs that read the file (%1).
inline const QString erFichierOuvertAilleurs =
    QStringLiteral("Le fichier %1 est ouvert par un autre programme : il n'est pas enregistré, réessayez une fois ce programme fermé");
// A symbolic link (%1) that another user made in a folder where others may create names:
// no save or export follows it to the file it names.
inline const QString erLienEtranger = QStringLiteral(
    "Le lien symbolique %1 a été créé par un autre utilisateur dans un dossier partagé : il n'est pas suivi et rien n'est enregistré");
// A path whose walk met more symbolic links than the system follows (%1: the one too many).
inline const QString erTropDeLiens = QStringLiteral(
    "Le chemin passe par plus de 40 liens symboliques, jusqu'à %1 : il n'est pas suivi et rien n'est enregistré");
// A read that waited in vain for another program that keeps the file (%1) locked.
inline const QString erFichierOuvertAilleursLecture =
    QStringLiteral("Le fichier %1 est ouvert par un autre programme : il n'est pas lu, réessayez une fois ce programme fermé");
// A file that an interrupted save left incomplete (%1), whose whole copy (%2) cannot be put back.
inline const QString erFichierIncomplet =
    QStringLiteral("Le fichier %1 est incomplet : une sauvegarde interrompue l'a laissé ainsi, sa copie entière est %2");
// The same, and the save refused for it.
inline const QString erFichierIncompletNonEnregistre = QStringLiteral(
    "Le fichier %1 est incomplet depuis une sauvegarde interrompue et sa copie ne peut pas être remise : il n'est pas enregistré");
// A file (%1) that a copy beside it (%2) says torn, on a file system that keeps no mark to
// tell whose save made the copy: neither the copy nor the torn bytes are read.
inline const QString erFichierIncompletInverifiable = QStringLiteral(
    "Le fichier %1 est peut-être incomplet : la copie %2 d'une sauvegarde interrompue ne peut pas être vérifiée sur ce "
    "disque ; il n'est pas lu, l'utilisateur qui l'a enregistré peut le remettre en l'ouvrant");
// Memory ran out while a file was read or written: the document stays as it was.
inline const QString erMemoireFichier =
    QStringLiteral("Mémoire insuffisante pour lire ou écrire ce fichier : l'opération est abandonnée, le document reste ouvert");
inline const QString erFormatFichier = QStringLiteral("Format fichier incorrect");
inline const QString erDonneesFichier = QStringLiteral("Données du fichier incorrectes");
inline const QString erLectureFichier = QStringLiteral("Erreur de lecture du fichier");
inline const QString erLectureAjout = QStringLiteral("Erreur à la lecture du fichier");
// %1: the page limit, %2: the runs left out
inline const QString erRunsIgnores = QStringLiteral("%1 pages au maximum : les %2 derniers essais ne sont pas lus");
// What a read kept of a file whose counts do not match its lines (%1), and what the document's
// limits left out of a file.
inline const QString erFichierEndommage = QStringLiteral("Fichier incomplet ou endommagé : %1");
inline const QString PageLignesLues = QStringLiteral("page %1 : %2 lignes lues sur %3 annoncées");
inline const QString PageLigneIllisible = QStringLiteral("page %1 : lignes lues jusqu'à la ligne %2 illisible");
inline const QString SectionCoupee = QStringLiteral("fin du fichier avant la fin de ses sections");
inline const QString LignesHorsSection = QStringLiteral("lignes hors de toute section non lues");
inline const QString LignesNonLues = QStringLiteral("%1 lignes au maximum par page, non lues : %2");
inline const QString PagesNonLues = QStringLiteral("%1 pages au maximum, non lues : %2");
inline const QString ColonnesNonLues = QStringLiteral("%1 grandeurs au maximum, colonnes non lues : %2");
// Rows of a table that do not give the header's count of fields (%1), read at the places
// their separator gives: %2 rows, the first one line %3 of the file.
inline const QString LignesChampsDifferents =
    QStringLiteral("Lignes dont le nombre de champs diffère de l'en-tête (%1) : %2, la première ligne %3");
// Cells of a column of numbers (%1: its quantity) that are neither number, date nor time,
// left as missing values (%2: how many).
// Values of rows longer than a text table's header, past its columns (%1: how many).
inline const QString ValeursHorsEntete = QStringLiteral("Valeurs au-delà des colonnes de l'en-tête, non lues : %1");
inline const QString CellulesNonLues = QStringLiteral("Colonne « %1 » : %2 cellules illisibles, valeurs manquantes");
inline const QString CelluleNonLue = QStringLiteral("Colonne « %1 » : 1 cellule illisible, valeur manquante");
// Lines of words alone among the rows of a table whose first column holds numbers (a remark,
// an instrument's message): %1 lines, the first one line %2 of the file.
inline const QString LignesTexte = QStringLiteral("Lignes de texte entre les rangées, non lues : %1, la première ligne %2");
// Columns headed "u(X) (unit)" after no column of X, or in a unit that X cannot take (%1:
// their titles).
inline const QString IncertitudesSansGrandeur =
    QStringLiteral("Colonnes d'incertitudes sans leur grandeur ou dans une autre unité, non lues : %1");
// Columns headed "u(X)" after a column of texts X, which have no uncertainty, that held
// something (%1: their titles).
inline const QString IncertitudesDeTextes = QStringLiteral("Colonnes d'incertitudes d'une grandeur texte, non lues : %1");
// Units of a header that no unit of the program reads (%1: the titles), kept as written.
inline const QString UnitesIllisibles = QStringLiteral("Unités non reconnues, gardées comme texte : %1");
// Columns that a title names and that hold no value on any row (%1: their titles).
inline const QString ColonnesSansValeur = QStringLiteral("Colonnes sans aucune valeur, non lues : %1");
// A pasted or appended table's columns named like a quantity of the document that no table
// fills (a computed one, a constant): %1 their titles.
inline const QString ColonnesCalculees =
    QStringLiteral("Colonnes au nom d'une grandeur du document qui n'est pas une variable expérimentale, non lues : %1");
// Columns of a table's header that no quantity takes, named by their titles (each between
// « », separated by commas): titles of no letter or digit (%1); the columns past the last
// group of a header that starts over too often (%1: the most groups, %2: the titles).
inline const QString ColonnesSansNom = QStringLiteral("Colonnes sans nom de grandeur, non lues : %1");
// Columns dropped because their first four values are missing, though later rows give some
// (%1: their titles, each between « », separated by commas).
inline const QString ColonnesVidesAuDebut =
    QStringLiteral("Colonnes sans valeur dans leurs quatre premières lignes, non lues : %1");
inline const QString GroupesNonLus = QStringLiteral("%1 groupes de colonnes au maximum, colonnes non lues : %2");
// A quantity read under a name that the formulas keep (%1), and its new name (%2)
inline const QString NomReserveRenomme = QStringLiteral("Nom réservé aux formules : la grandeur %1 est renommée %2");
// Quantities read under names that no formula can read (%1, separated by commas): the names
// are kept, the message says why a formula cannot use them and how to rename them.
inline const QString NomsHorsFormules = QStringLiteral(
    "Noms que les formules ne peuvent pas lire : %1. Un nom commence par une lettre, suivie de lettres ou de "
    "chiffres (dans une formule, « _ » commence une unité) ; pour utiliser ces grandeurs dans les formules, "
    "renommez-les : clic sur le titre de leur colonne dans le tableau des valeurs");
// The end of a message cut to fit the screen: %1 lines or items of a list left out.
inline const QString EtAutres = QStringLiteral("… et %1 autres");
// A clipboard text that is not a table.
inline const QString erFormatPressePapier = QStringLiteral("Le presse-papiers ne contient pas de tableau de valeurs");

// --- texts a format cannot hold, said at a save: where they stand in the document
inline const QString LieuNoms = QStringLiteral("noms des grandeurs");
inline const QString LieuUnites = QStringLiteral("unités");
inline const QString LieuSignifications = QStringLiteral("significations");
inline const QString LieuIncertitudes = QStringLiteral("incertitudes");
inline const QString LieuMemo = QStringLiteral("mémo");
inline const QString LieuModelisation = QStringLiteral("modélisation");
inline const QString LieuCommentaires = QStringLiteral("commentaires des pages");
inline const QString LieuValeursTexte = QStringLiteral("valeurs texte");
inline const QString LieuReglages = QStringLiteral("réglages des graphes");
// %1: the characters (U+FFFF for one that shows nothing; "Φ→ρ" with what it becomes), %2:
// where they stand
inline const QString CaracteresLieu = QStringLiteral("« %1 » (%2)");
// Names that the native file would give back equal, written otherwise; %1: each name with
// the name the file gives back ("Φ→ρ2"), joined by ", ". Ends the first part of QuestionFormatXML.
inline const QString NomsDistincts = QStringLiteral("Noms changés pour rester distincts : %1.\n");
// A native save of texts the native file gives back changed; %1: the characters and where
// (CaracteresLieu, joined by ", "), %2: NomsDistincts or nothing. Yes: the XML document
// instead; No: the native file.
inline const QString QuestionFormatXML = QStringLiteral(
    "Le format .mw3 ne peut pas garder ces caractères, qu'il remplace : %1.\n"
    "%2"
    "Enregistrer au format XML (.mxml), qui les garde ?\n"
    "(Non : enregistrer au format .mw3 avec ces remplacements)");

// --- XML variant of the document
inline const QString erPasFichierXML = QStringLiteral("N'est pas un fichier XML Mesuriel");
// Characters that XML 1.0 forbids, replaced at a save; %1: the characters and where they
// stood (CaracteresLieu, joined by ", ").
inline const QString CaracteresRemplacesXML =
    QStringLiteral("Caractères interdits en XML, remplacés par « ? » dans le fichier : %1");
// A document of an earlier version holding U+FFFE or U+FFFF, which XML forbids, in its texts.
inline const QString NonCaracteresLusXML =
    QStringLiteral("Caractères interdits en XML (U+FFFE, U+FFFF) lus comme « ? »");
// Quantities of a document marked as computed whose formula no line of the memo gives (%1:
// their names, separated by commas): read as measured, with their values.
inline const QString CalculeesSansFormule =
    QStringLiteral("Grandeurs marquées comme calculées sans formule dans le mémo, lues comme mesurées : %1");

// --- Fourier window and its options
inline const QString PasAssezVariables = QStringLiteral("Pas assez de variables");
// "Période" on a signal in which no whole period was found.
inline const QString PeriodeIntrouvable =
    QStringLiteral("Aucune période trouvée : il faut au moins une période entière du signal, "
                   "de part et d'autre de sa valeur moyenne.");
inline const QString DefinitionLigneGlisser = QStringLiteral("Définition de ligne par glisser");
inline const QString ImpressionGraphe = QStringLiteral("Impression du graphe");
// A print asked for on a machine without any printer.
inline const QString AucuneImprimante =
    QStringLiteral("Aucune imprimante n'est disponible. Pour obtenir le document sur papier, utiliser Fichier > "
                   "Exporter PDF… puis imprimer le fichier PDF sur une autre machine.");
inline const QString SauvegardeGrapheFourier = QStringLiteral("Sauvegarde graphe Fourier");
inline const QString ChoixPagesAffichees = QStringLiteral("Choix des pages affichées sur le graphe");
inline const QString NomGrandeurInverse = QStringLiteral("Nom de la grandeur inverse de ");

// --- values window: grids, expressions, control variable
inline const QString CommentaireEntete =
    QStringLiteral("Cliquer pour modifier l'affichage, l'incertitude ... de la variable");
inline const QString EffacementPage = QStringLiteral("Effacement de la page courante");
inline const QString erGrandTableau = QStringLiteral("Impression de grand tableau interdite");
inline const QString erSyntaxeRecurrence = QStringLiteral("Syntaxe : x[i]= et non x[i+1]=");
inline const QString erValeurInitialeParam = QStringLiteral("Donnez une valeur initiale dans l'onglet paramètres");
inline const QString erValeurParam = QStringLiteral("Donnez une valeur aux paramètres");
inline const QString CommentaireParamModele =
    QStringLiteral("Utilisation d'un paramètre de modélisation (donc susceptible de disparaître)");
inline const QString PassageRadian = QStringLiteral("Passage en radian");
inline const QString QuestionPassageRadian = QStringLiteral("Actuellement en degré. Passage en radian ?");
inline const QString PassageEn = QStringLiteral("Passage en "); // + the other angle unit
inline const QString AideGrec =
    QStringLiteral("Taper Alt+lettre latine associée pour obtenir une lettre grecque");

// --- PDF report
// "Test" over a report the user changed in its editor (typed, pasted, formatted).
inline const QString RemplacerRapportModifie = QStringLiteral(
    "Le texte du rapport a été modifié dans l'éditeur. Le remplacer par un nouveau rapport (ce texte sera perdu) ?");

// --- shared file-name dialog
inline const QString RemplacerFichier = QStringLiteral("Le fichier %s existe déjà. Le remplacer ?"); // %s: name

// --- statistics tab
inline const QString erEffectifNonEntier = QStringLiteral("Effectif non entier !");
inline const QString erSommeFrequences = QStringLiteral("Somme des fréquences différente de 100 !");
inline const QString TitreSauvegardeStat = QStringLiteral("Sauvegarde graphe statistique");

// --- acquisition windows
inline const QString PasDeVoieSerie = QStringLiteral("Pas de voie série");
inline const QString ProblemeVoieSerie = QStringLiteral("Problème voie série");
inline const QString VerifierVoieSerie = QStringLiteral("Vérifier la voie série");
inline const QString VerifierVitesseSerie = QStringLiteral("Vérifier la vitesse de la voie série");
inline const QString AucuneLigneRecue = QStringLiteral("Aucune ligne reçue de la carte : rien à enregistrer");
// %1: the watched channel's name, value and unit; %2: the threshold and its unit
inline const QString AttenteDeclenchement = QStringLiteral("Attente du déclenchement : %1 (seuil %2)");
inline const QString PointsNonTransferesPerdus =
    QStringLiteral("Les points acquis non transférés seront perdus. Continuer ?");
inline const QString ImpossibleTrouver = QStringLiteral("impossible de trouver "); // + CR + path
inline const QString erMaxPagesAcquisition = QStringLiteral("Nombre maximum de pages : 32");
inline const QString erNomDouble = QStringLiteral("Nom utilisé deux fois : "); // + name
inline const QString erNomNonExperimental =
    QStringLiteral("Nom interdit (grandeur existante non expérimentale) : "); // + name

// --- video window, rolling-shutter page and colour tracking
inline const QString erVideoIllisible = QStringLiteral("Vidéo illisible : ");          // + file name
inline const QString erCadenceVideo = QStringLiteral("Cadence d'images inconnue : "); // + file name
// %1 × %2: the frame's width and height in pixels; + file name
inline const QString erTailleVideo =
    QStringLiteral("Images trop grandes (%1 × %2 pixels, au plus 7680 × 4320) : ");
inline const QString FiltreVideo = QStringLiteral("Video (*.avi *.mp4 *.mpg *.m4v *.mpeg *.mov *.wmv)");
inline const QString TitreOuvrirVideo = QStringLiteral("Ouvrir une vidéo");
inline const QString CaptionVideo = QStringLiteral("Acquisition video");
inline const QString SuppressionDonnees = QStringLiteral("Suppression des données");
inline const QString UnSeulMobile = QStringLiteral("Un seul mobile");
inline const QString CliquerCible = QStringLiteral("Cliquer sur la cible à suivre");
inline const QString SauvegardeChrono = QStringLiteral("Sauvegarde chronophotographie");
inline const QString erEchelleNulle = QStringLiteral("Les deux points de l'échelle sont confondus");
inline const QString erMaxImagesVideo = QStringLiteral("Nombre maximum d'images : 1025");
inline const QString SensTemps = QStringLiteral("Temps");
inline const QString SensAbscisse = QStringLiteral("Abscisse");
inline const QString SensOrdonnee = QStringLiteral("Ordonnée");

// --- image windows: curve digitising, chronophotography, interference profile
inline const QString erMaxPointsImage = QStringLiteral("Nombre maximum de points : 1025");
inline const QString erAxesConfondus = QStringLiteral("Origine et extrémité d'un axe confondues");
inline const QString erEchelleConfondue = QStringLiteral("Extrémités de l'échelle confondues");
inline const QString erImageIllisible = QStringLiteral("Image illisible : "); // + file name

// --- Arduino oscilloscope
inline const QString VerifierVoiesSerie = QStringLiteral("Vérifier la voies série"); // a command not written
// %1: the count of lines of the block that were dropped
inline const QString LignesIgnoreesOscillo =
    QStringLiteral("Lignes reçues incomplètes ou hors d'ordre, ignorées : %1");
inline const QString erSurechantillonnage =
    QStringLiteral("Suréchantillonnage impossible : les points du bloc ne sont pas régulièrement espacés");
inline const QString erConversionVoie =
    QStringLiteral("Formule de conversion incorrecte pour la voie "); // + channel + " : " + formula

// --- variables graph and its tab
inline const QString VerifierOrthonorme =
    QStringLiteral("Vérifier l'option orthonormé dans la boite de dialogue coordonnées");
inline const QString MessageAxeLog = QStringLiteral("Axe log. ou dB impossible : valeurs <= 0 ?");
inline const QString SauvegardeGraphe = QStringLiteral("Sauvegarde graphe");
inline const QString TitreModelisation = QStringLiteral("Modélisation");
inline const QString ReticuleDonnees = QStringLiteral("Réticule données");
inline const QString ReticuleModele = QStringLiteral("Réticule modèle");
inline const QString Residu95 = QStringLiteral("95%");
inline const QString ResidusTropDePoints = QStringLiteral("Trop de points pour les résidus (1024 au plus)");

// --- variables graph: mouse tools, keys and vectors
inline const QString NecessiteUnePage = QStringLiteral("Nécessite une seule page active");
inline const QString OrigineExperimentale = QStringLiteral("Modification uniquement pour grandeur expérimentale");
inline const QString PlacerNouvelleOrigine = QStringLiteral("Placer le curseur sur la nouvelle origine");
inline const QString ModelisationNonAccessible = QStringLiteral("Modélisation non accessible");
inline const QString SuppressionPagesActives = QStringLiteral("Suppresssion des points de toutes les pages actives");
inline const QString AideReticule =
    QStringLiteral("Barre d'espace:laisse une trace (cf. clic droit tableau) ; ESC:fin");
inline const QString AideReticuleModele = QStringLiteral("barre d'espace=marque le point courant ; ESC=fin");
inline const QString AideDeplaceZoom = QStringLiteral("Cliquer/déplacer pour modification de la position du zoom");
inline const QString AideOrigine = QStringLiteral("Positionner la verticale à la nouvelle origine puis cliquer");
inline const QString AideEquivalence = QStringLiteral("Se placer proche de l'équivalence et cliquer");
inline const QString AideEcart = QStringLiteral("écart = ");
inline const QString ResiduStudentise = QStringLiteral("Résidu studentisé ");
inline const QString ResiduNormalise = QStringLiteral("Résidu normalisé ");
inline const QString LimiteStudent = QStringLiteral(" (limite de Student à 95% : ");
inline const QString AideIncertitude = QStringLiteral("Incertitude");
inline const QString Caracteristiques = QStringLiteral("Caractéristiques de "); // + Y + "=f(" + X + ")"
inline const QString OptionsVecteurs = QStringLiteral("Options des vecteurs");
inline const QString OptionsVecteursItem = QStringLiteral("Options");
inline const QString OptionsVecteursBis = QStringLiteral("Options Bis");
inline const QString AbscisseEgal = QStringLiteral("Abscisse = ");
inline const QString OrdonneeEgal = QStringLiteral("Ordonnée = ");

// --- global model across pages, parameters graph and parameter animation
inline const QString erSystemeDiffUniquement = QStringLiteral("Système diff. uniquement");
inline const QString erRemplissageExponentiel = QStringLiteral("Remplissage exponentiel avec valeur <= 0");
inline const QString IntervalleAnimation = QStringLiteral("Intervalle : "); // + ms + "ms"
inline const QString TitreParamAnimation = QStringLiteral("Paramètres animés");
inline const QString AideParamAnimation1 =
    QStringLiteral("Si Exp. est cochée, la variation est exponentielle et le pas est le coefficient multiplicateur (>1)");
inline const QString AideParamAnimation2 =
    QStringLiteral("sinon la variation est linéaire et le pas la valeur ajoutée (>0)");

// --- modelling panel, Monte Carlo, model value table, curve properties
inline const QString IntervalleConfiance = QStringLiteral("Intervalle de confiance à 95%");
inline const QString EcartExperienceModele = QStringLiteral("Ecart expérience-modèle");
inline const QString IncertSur = QStringLiteral("Incert. (95%) sur ");
inline const QString Chi2Relatif = QStringLiteral("Chi2/(N-p)=");
inline const QString IntersectionModeles = QStringLiteral("Intersection");
inline const QString ReglageManuel =
    QStringLiteral("Résultat d'un réglage manuel des paramètres. Pour optimiser, cliquer sur \"ajuster\"");
inline const QString OptimisationAfaire =
    QStringLiteral("Optimisation des paramètres à effectuer, cliquer sur \"ajuster\"");
inline const QString MarcheTropBien = QStringLiteral("Marche trop bien ?");
inline const QString BornesDe = QStringLiteral("Bornes de ");
inline const QString BornesNouveauModele = QStringLiteral("Bornes et nouveau modèle");
inline const QString AideBornes = QStringLiteral("Bornes à la souris|Définir les bornes en traçant un rectangle");
inline const QString RemiseAunParametres = QStringLiteral("Remise à 1 des paramètres");
inline const QString SuppressionModelisation = QStringLiteral("Suppression de la modélisation");
// the model memo of a document without a model: comment lines
inline const QString TapezFonctionMemo = QStringLiteral("'Tapez votre fonction sous la forme");
inline const QString ExempleFonctionMemo = QStringLiteral("'y(t)=a*t+b");
inline const QString erIncertitudesNonDefinies = QStringLiteral("Incertitudes non définies");
inline const QString MethodeMonteCarlo = QStringLiteral("Méthode de Monte-Carlo");
inline const QString Iterations = QStringLiteral(" itérations"); // after the count
inline const QString DefinitionIncertType = QStringLiteral("u(x)=incertitude-type sur x");
inline const QString TiragesEchoues = QStringLiteral(" tirages sans ajustement, écartés"); // after the count
inline const QString ValeursModelisees = QStringLiteral("Valeurs modélisées");
inline const QString Commentaire = QStringLiteral("Commentaire");
inline const QString TitreImpressionMesuriel = QStringLiteral("Mesuriel "); // + file name
inline const QString LissageBspline = QStringLiteral("Lissage par une B-spline");
inline const QString LissageSinc = QStringLiteral("Lissage de Shannon par un sinc");
inline const QString LignesCaracteristiques[] = {QStringLiteral("Période"), QStringLiteral("Fréquence"),
                                                 QStringLiteral("Crête à crête"), QStringLiteral("Efficace"),
                                                 QStringLiteral("Moyenne")};

// A file error (%1) that does not say which file it is about (%2).
inline const QString ErreurFichierNomme = QStringLiteral("%1\nFichier : %2");
// The message of a file error about the file nom, which names it (ErreurFichierNomme when it
// does not already, by its path with or without its extension).
inline QString ErreurDuFichier(const QString &message, const QString &nom)
{
    const QString n = QDir::toNativeSeparators(nom);
    const qsizetype point = n.lastIndexOf(u'.');
    const bool sansExtension = point > n.lastIndexOf(QDir::separator()) + 1 && message.contains(n.left(point));
    return n.isEmpty() || message.contains(n) || sansExtension ? message : ErreurFichierNomme.arg(message, n);
}
// The message of a file (nom) that could not be written, its name as the user reads it.
inline QString EcritureFichier(const QString &nom) { return erEcritureFichier.arg(QDir::toNativeSeparators(nom)); }

} // namespace constmes

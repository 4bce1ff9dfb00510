/* Tarn's grammar of Haskell 1.4 scripts and prompt expressions.
 *
 * Every semantic value the parser holds is also held in a slot of the
 * evaluation stack, so that a garbage collection in the middle of a parse
 * finds every partly built tree.  The lexer pushes one slot per token.  The
 * "location" of each grammar symbol is the height of the evaluation stack
 * (the index of its top slot) once that symbol is on the parser's stack, so
 * @0 is the height below a rule's right-hand side and @$ the height at its
 * top.  A rule yielding a value replaces its right-hand side's slots by one
 * (yield); a rule whose value is stored elsewhere removes them (drop).  Both
 * keep the lookahead token's slot on top.  Temporaries built inside an
 * action are always passed straight to the next allocation, which keeps its
 * arguments alive across a collection; lists reversed in place are first
 * written back into their own slot (reverseSlot).
 *
 * The rules follow the order of the language reference grammar Tarn uses;
 * conflicts are resolved as yacc does (shift before reduce, the earlier
 * rule between two reductions).
 */

%code requires {
#include "storage/storage.h"
}

%code {
#include "driver/driver.h"
#include "input/detail.h"
#include "static/declarations.h"

using namespace storage;
using namespace input::detail;
using input::Builtin;
using input::builtin;

int yylex();
void yyerror(const char*);

// Heights of the evaluation stack: see the comment at the top.
#define YYLLOC_DEFAULT(Current, Rhs, N) ((Current) = (N) ? (Rhs)[N] : (Rhs)[0])

// Parse stack limit: a parse that needs more entries is abandoned.
#define YYINITDEPTH 150
#define YYMAXDEPTH 150

namespace {

Cell yield(int below, int& top, Cell value);
void drop(int below, int& top);
Cell reverseSlot(int slot, Cell list);

inline Cell tagged(Cell tag, Cell x) { return makePair(tag, x); }
inline Cell single(Cell x) { return cons(x, NIL); }
inline int lineOf(Cell lineCell) { return lineValue(lineCell); }

}  // namespace
}

%define api.value.type {storage::Cell}
%define api.location.type {int}
%define api.token.prefix {TOKEN_}
%locations
%initial-action { @$ = -1; }

%token EXPR_START 257 SCRIPT_START 258
%token CASE 259 OF 260 DATA 261 TYPE 262 IF 263 THEN 264 ELSE 265 WHERE 266
%token LET 267 IN 268 INFIXN 269 INFIXL 270 INFIXR 271 PRIMITIVE 272
%token NEWTYPE 273 DEFAULT 274 DERIVING 275 DO 276 CLASS 277 INSTANCE 278
%token RUNST 279 REPEAT 280 VARSYM 281 VARID 282 NUMLIT 283 CHARLIT 284
%token STRINGLIT 285 CONSYM 286 CONID 287 QVARSYM 288 QVARID 289 QCONSYM 290
%token QCONID 291 COCO 293 UPTO 294 FROM 295 ARROW 296 IMPLIES 297
%token MODULE 298 IMPORT 299 HIDING 300 QUALIFIED 301 AS 302 NEEDPRIMS 303

%expect 22

%%

/* ------------------------------------------------------------ start, module, body */

start
    : EXPR_START exp optWhere
        { setParsedExpression($3 == NIL ? $2 : tagged(LET_EXPR, makePair($3, $2))); drop(@0, @$); }
    | SCRIPT_START script               { analysis::setValueDecls($2); drop(@0, @$); }
    | error                             { reportSyntaxError("input"); }
    ;

script
    : headlessStart implicitOpen moduleBody blockClose
        { analysis::setExportList(single(tagged(MODULE_EXPORT, reserved().mainCon))); $$ = yield(@0, @$, $3); }
    | MODULE moduleName optExports WHERE '{' moduleBody blockClose
        { analysis::setExportList($3); $$ = yield(@0, @$, $6); }
    | MODULE error                      { reportSyntaxError("module definition"); }
    ;

headlessStart
    : %empty                            { analysis::startModule(reserved().mainCon); $$ = yield(@0, @$, NIL); }
    ;

/* Error recovery can come back here after the block is open: that error
   is at the top level of the script. */
implicitOpen
    : error
        { if (state().topBlockOpened) reportSyntaxError("input");
          state().topBlockOpened = true;
          openImplicitBlockAtToken();
          yyerrok;
          drop(@0, @$); }
    ;

moduleName
    : CONID                             { analysis::startModule($1); $$ = yield(@0, @$, NIL); }
    ;

moduleBody
    : topDecls
    | fixityDecls ';' topDecls          { $$ = yield(@0, @$, $3); }
    | importDecls importsDone           { $$ = yield(@0, @$, NIL); }
    | importDecls ';' importsDone topDecls
                                        { $$ = yield(@0, @$, $4); }
    | importDecls ';' importsDone fixityDecls ';' topDecls
                                        { $$ = yield(@0, @$, $6); }
    ;

importsDone
    : %empty                            { if (stopForImports()) YYACCEPT; $$ = yield(@0, @$, NIL); }
    ;

/* ------------------------------------------------------------ exports */

optExports
    : %empty                            { $$ = yield(@0, @$, single(tagged(MODULE_EXPORT, currentModuleIdent()))); }
    | '(' ')'                           { $$ = yield(@0, @$, NIL); }
    | '(' exportList ')'                { $$ = yield(@0, @$, $2); }
    | '(' exportList ',' ')'            { $$ = yield(@0, @$, $2); }
    ;

exportList
    : exportList ',' export             { $$ = yield(@0, @$, cons($3, $1)); }
    | export                            { $$ = yield(@0, @$, single($1)); }
    ;

export
    : qvar
    | qcon
    | qconName '(' UPTO ')'             { $$ = yield(@0, @$, makePair($1, ALL_ITEMS)); }
    | qconName '(' optQnames ')'        { $$ = yield(@0, @$, makePair($1, $3)); }
    | MODULE importedModule             { $$ = yield(@0, @$, tagged(MODULE_EXPORT, $2)); }
    ;

optQnames
    : %empty                            { $$ = yield(@0, @$, NIL); }
    | ','                               { $$ = yield(@0, @$, NIL); }
    | qnames
    | qnames ','                        { $$ = yield(@0, @$, $1); }
    ;

qnames
    : qnames ',' qname                  { $$ = yield(@0, @$, cons($3, $1)); }
    | qname                             { $$ = yield(@0, @$, single($1)); }
    ;

qname
    : qvar
    | qcon
    ;

/* ------------------------------------------------------------ imports */

importDecls
    : importDecls ';' importDecl        { addImportName($3); $$ = yield(@0, @$, NIL); }
    | importDecl                        { firstImportName($1); $$ = yield(@0, @$, NIL); }
    ;

importDecl
    : IMPORT importedModule importSpec
        { analysis::addQualImport($2, $2); analysis::addUnqualImport($2, $3); $$ = yield(@0, @$, $2); }
    | IMPORT importedModule AS importedModule importSpec
        { analysis::addQualImport($2, $4); analysis::addUnqualImport($2, $5); $$ = yield(@0, @$, $2); }
    | IMPORT QUALIFIED importedModule AS importedModule importSpec
        { analysis::addQualImport($3, $5); $$ = yield(@0, @$, $3); }
    | IMPORT QUALIFIED importedModule importSpec
        { analysis::addQualImport($3, $3); $$ = yield(@0, @$, $3); }
    | IMPORT error                      { reportSyntaxError("import declaration"); }
    ;

importedModule
    : CONID
    | STRINGLIT                         { $$ = yield(@0, @$, findImportedScript($1)); }
    ;

importSpec
    : %empty                            { $$ = yield(@0, @$, ALL_ITEMS); }
    | HIDING '(' optImports ')'         { $$ = yield(@0, @$, tagged(HIDING_LIST, $3)); }
    | '(' optImports ')'                { $$ = yield(@0, @$, $2); }
    ;

optImports
    : %empty                            { $$ = yield(@0, @$, NIL); }
    | ','                               { $$ = yield(@0, @$, NIL); }
    | importList
    | importList ','                    { $$ = yield(@0, @$, $1); }
    ;

importList
    : importList ',' importItem         { $$ = yield(@0, @$, cons($3, $1)); }
    | importItem                        { $$ = yield(@0, @$, single($1)); }
    ;

importItem
    : var
    | CONID
    | CONID '(' UPTO ')'                { $$ = yield(@0, @$, makePair($1, ALL_ITEMS)); }
    | CONID '(' optNames ')'            { $$ = yield(@0, @$, makePair($1, $3)); }
    ;

optNames
    : %empty                            { $$ = yield(@0, @$, NIL); }
    | ','                               { $$ = yield(@0, @$, NIL); }
    | nameList
    | nameList ','                      { $$ = yield(@0, @$, $1); }
    ;

nameList
    : nameList ',' member               { $$ = yield(@0, @$, cons($3, $1)); }
    | member                            { $$ = yield(@0, @$, single($1)); }
    ;

member
    : var
    | con
    ;

/* ------------------------------------------------------------ fixity declarations */

fixityDecls
    : fixityDecls ';' fixityDecl        { drop(@0, @$); }
    | fixityDecl
    ;

fixityDecl
    : INFIXL optPrecedence opList       { declareFixity(lineOf($1), $3, $2, LEFT_ASS); drop(@0, @$); }
    | INFIXR optPrecedence opList       { declareFixity(lineOf($1), $3, $2, RIGHT_ASS); drop(@0, @$); }
    | INFIXN optPrecedence opList       { declareFixity(lineOf($1), $3, $2, NON_ASS); drop(@0, @$); }
    ;

optPrecedence
    : NUMLIT                            { $$ = yield(@0, @$, checkPrecedence($1)); }
    | %empty                            { $$ = yield(@0, @$, makeInt(DEFAULT_PRECEDENCE)); }
    ;

opList
    : opList ',' op                     { $$ = yield(@0, @$, cons($3, $1)); }
    | op                                { $$ = yield(@0, @$, single($1)); }
    ;

/* ------------------------------------------------------------ top-level declarations */

topDecls
    : %empty                            { $$ = yield(@0, @$, NIL); }
    | ';'                               { $$ = yield(@0, @$, NIL); }
    | topDeclList
    | topDeclList ';'                   { $$ = yield(@0, @$, $1); }
    ;

topDeclList
    : topDeclList ';' topDecl           { $$ = yield(@0, @$, $1); }
    | topDeclList ';' decl              { $$ = yield(@0, @$, cons($3, $1)); }
    | topDecl                           { $$ = yield(@0, @$, NIL); }
    | decl                              { $$ = yield(@0, @$, single($1)); }
    ;

topDecl
    : TYPE typeLhs '=' type
        { analysis::defineTycon(lineOf($3), $2, $4, TYPE_SYNONYM); drop(@0, @$); }
    | TYPE typeLhs '=' type IN restrictVars
        { analysis::defineTycon(lineOf($3), $2, makePair($4, $6), RESTRICTED_SYN); drop(@0, @$); }
    | DATA conType '=' constructors optDeriving
        { analysis::defineTycon(lineOf($3), checkDataLhs($2), makePair(reverseSlot(@4, $4), $5), DATA_TYPE);
          drop(@0, @$); }
    | DATA context IMPLIES typeLhs '=' constructors optDeriving
        { reverseSlot(@6, $6);
          analysis::defineTycon(lineOf($5), $4, makePair(tagged(CONTEXT_TYPE, makePair($2, stackAt(@6))), $7), DATA_TYPE);
          drop(@0, @$); }
    | DATA conType
        { analysis::defineTycon(lineOf($1), checkDataLhs($2), makePair(NIL, NIL), DATA_TYPE); drop(@0, @$); }
    | DATA context IMPLIES typeLhs
        { analysis::defineTycon(lineOf($1), $4, makePair(tagged(CONTEXT_TYPE, makePair($2, NIL)), NIL), DATA_TYPE);
          drop(@0, @$); }
    | NEWTYPE conType '=' newConstructor optDeriving
        { analysis::defineTycon(lineOf($3), checkDataLhs($2), makePair($4, $5), NEW_TYPE); drop(@0, @$); }
    | NEWTYPE context IMPLIES typeLhs '=' newConstructor optDeriving
        { analysis::defineTycon(lineOf($5), $4, makePair(tagged(CONTEXT_TYPE, makePair($2, $6)), $7), NEW_TYPE);
          drop(@0, @$); }
    | NEEDPRIMS                         { loadExtraPrimitives(lineOf($1)); drop(@0, @$); }
    | PRIMITIVE primList COCO sigType   { analysis::definePrimitives(lineOf($1), $2, $4); drop(@0, @$); }
    | CLASS classHead optWhere          { analysis::defineClass(lineOf($1), $2, $3); drop(@0, @$); }
    | INSTANCE instHead optWhere        { analysis::defineInstance(lineOf($1), $2, $3); drop(@0, @$); }
    | DEFAULT '(' optDefaultTypes ')'   { analysis::defineDefault(lineOf($1), $3); drop(@0, @$); }
    ;

typeLhs
    : typeLhs varName                   { $$ = yield(@0, @$, ap($1, $2)); }
    | CONID
    | error                             { reportSyntaxError("type defn lhs"); }
    ;

restrictVars
    : restrictVars ',' restrictVar      { $$ = yield(@0, @$, cons($3, $1)); }
    | restrictVar                       { $$ = yield(@0, @$, single($1)); }
    ;

restrictVar
    : qvar COCO sigType
        { $$ = yield(@0, @$, makePair(SIG_DECL, makePair($2, makePair(single($1), $3)))); }
    | qvar
    ;

constructors
    : constructors '|' constructor      { $$ = yield(@0, @$, cons($3, $1)); }
    | constructor                       { $$ = yield(@0, @$, single($1)); }
    ;

constructor
    : '!' argType conop strictArg       { $$ = yield(@0, @$, ap(ap($3, tagged(STRICT_MARK, $2)), $4)); }
    | appType conop strictArg           { $$ = yield(@0, @$, ap(ap($2, $1), $3)); }
    | conType conop strictArg           { $$ = yield(@0, @$, ap(ap($2, $1), $3)); }
    | conType
    | strictConType
    | con '{' fieldDecls '}'            { $$ = yield(@0, @$, tagged(LABELLED_CON, makePair($1, reverseSlot(@3, $3)))); }
    | error                             { reportSyntaxError("data type definition"); }
    ;

strictConType
    : conType '!' atype                 { $$ = yield(@0, @$, ap($1, tagged(STRICT_MARK, $3))); }
    | strictConType '!' atype           { $$ = yield(@0, @$, ap($1, tagged(STRICT_MARK, $3))); }
    | strictConType atype               { $$ = yield(@0, @$, ap($1, $2)); }
    ;

strictArg
    : '!' argType                       { $$ = yield(@0, @$, tagged(STRICT_MARK, $2)); }
    | argType
    ;

fieldDecls
    : fieldDecls ',' fieldDecl          { $$ = yield(@0, @$, cons($3, $1)); }
    | fieldDecl                         { $$ = yield(@0, @$, single($1)); }
    ;

fieldDecl
    : varList COCO type                 { $$ = yield(@0, @$, makePair(reverseSlot(@1, $1), $3)); }
    | varList COCO '!' type             { reverseSlot(@1, $1);
                                          $$ = yield(@0, @$, makePair(stackAt(@1), tagged(STRICT_MARK, $4))); }
    ;

newConstructor
    : con atype                         { $$ = yield(@0, @$, single(ap($1, $2))); }
    ;

optDeriving
    : %empty                            { $$ = yield(@0, @$, NIL); }
    | DERIVING qconName                 { $$ = yield(@0, @$, single($2)); }
    | DERIVING '(' optDerivList ')'     { $$ = yield(@0, @$, $3); }
    ;

optDerivList
    : %empty                            { $$ = yield(@0, @$, NIL); }
    | derivList                         { $$ = yield(@0, @$, reverseList($1)); }
    ;

derivList
    : derivList ',' qconName            { $$ = yield(@0, @$, cons($3, $1)); }
    | qconName                          { $$ = yield(@0, @$, single($1)); }
    ;

primList
    : primList ',' primItem             { $$ = yield(@0, @$, cons($3, $1)); }
    | primItem                          { $$ = yield(@0, @$, single($1)); }
    | error                             { reportSyntaxError("primitive defn"); }
    ;

primItem
    : var STRINGLIT                     { $$ = yield(@0, @$, makePair($1, $2)); }
    | var
    ;

classHead
    : context IMPLIES conType           { $$ = yield(@0, @$, makePair($1, checkClassHeader($3))); }
    | conType                           { $$ = yield(@0, @$, makePair(NIL, checkClassHeader($1))); }
    ;

instHead
    : context IMPLIES conType           { $$ = yield(@0, @$, makePair($1, checkInstanceHeader($3))); }
    | conType                           { $$ = yield(@0, @$, makePair(NIL, checkInstanceHeader($1))); }
    ;

optDefaultTypes
    : %empty                            { $$ = yield(@0, @$, NIL); }
    | defaultTypes                      { $$ = yield(@0, @$, reverseList($1)); }
    ;

defaultTypes
    : defaultTypes ',' type             { $$ = yield(@0, @$, cons($3, $1)); }
    | type                              { $$ = yield(@0, @$, single($1)); }
    ;

/* ------------------------------------------------------------ types and contexts */

sigType
    : context IMPLIES type              { $$ = yield(@0, @$, tagged(CONTEXT_TYPE, makePair($1, $3))); }
    | type
    ;

context
    : '(' ')'                           { $$ = yield(@0, @$, NIL); }
    | conType                           { $$ = yield(@0, @$, single(checkPredicate($1))); }
    | '(' conType ')'                   { $$ = yield(@0, @$, single(checkPredicate($2))); }
    | '(' conTypes2 ')'                 { $$ = yield(@0, @$, checkPredicates($2)); }
    | lacksPred                         { $$ = yield(@0, @$, single($1)); }
    | '(' contextList ')'               { $$ = yield(@0, @$, checkPredicates($2)); }
    ;

lacksPred
    : varName '\\' varName              { recordsDisabled("a type context"); }
    ;

contextList
    : conTypes2 ',' lacksPred           { $$ = yield(@0, @$, cons($3, $1)); }
    | contextList ',' conType           { $$ = yield(@0, @$, cons($3, $1)); }
    | contextList ',' lacksPred         { $$ = yield(@0, @$, cons($3, $1)); }
    | conType ',' lacksPred             { $$ = yield(@0, @$, cons($3, single($1))); }
    | lacksPred                         { $$ = yield(@0, @$, single($1)); }
    ;

type
    : funType
    | conType
    ;

funType
    : appType
    | appType ARROW type                { $$ = yield(@0, @$, ap(ap(builtin(Builtin::ARROW_TYPE), $1), $3)); }
    | conType ARROW type                { $$ = yield(@0, @$, ap(ap(builtin(Builtin::ARROW_TYPE), $1), $3)); }
    | error                             { reportSyntaxError("type expression"); }
    ;

argType
    : appType
    | conType
    ;

appType
    : appType atype                     { $$ = yield(@0, @$, ap($1, $2)); }
    | simpleType
    ;

conType
    : conType atype                     { $$ = yield(@0, @$, ap($1, $2)); }
    | qconName
    ;

atype
    : simpleType
    | qconName
    ;

simpleType
    : varName
    | '(' ')'                           { $$ = yield(@0, @$, builtin(Builtin::UNIT_TYPE)); }
    | '(' ARROW ')'                     { $$ = yield(@0, @$, builtin(Builtin::ARROW_TYPE)); }
    | '(' funType ')'                   { $$ = yield(@0, @$, $2); }
    | '(' conType ')'                   { $$ = yield(@0, @$, $2); }
    | '(' commas ')'                    { $$ = yield(@0, @$, tupleConstructor($2, "type expression")); }
    | '(' conTypes2 ')'                 { $$ = yield(@0, @$, buildTuple($2, "type expression")); }
    | '(' tupleTypes ')'                { $$ = yield(@0, @$, buildTuple($2, "type expression")); }
    | '(' recordFields ')'              { recordsDisabled("a type"); }
    | '(' recordFields '|' type ')'     { recordsDisabled("a type"); }
    | '[' type ']'                      { $$ = yield(@0, @$, ap(builtin(Builtin::LIST_TYPE), $2)); }
    | '[' ']'                           { $$ = yield(@0, @$, builtin(Builtin::LIST_TYPE)); }
    | '_'                               { $$ = yield(@0, @$, mkVar(newVarText())); }
    ;

/* The arity of a tuple constructor (,,...) as an integer; the tuple
   constructor itself is made where the parentheses close. */
commas
    : commas ','                        { $$ = yield(@0, @$, oneMoreComponent($1)); }
    | ','                               { $$ = yield(@0, @$, makeInt(2)); }
    ;

conTypes2
    : conTypes2 ',' conType             { $$ = yield(@0, @$, cons($3, $1)); }
    | conType ',' conType               { $$ = yield(@0, @$, cons($3, single($1))); }
    ;

tupleTypes
    : funType ',' type                  { $$ = yield(@0, @$, cons($3, single($1))); }
    | conType ',' funType               { $$ = yield(@0, @$, cons($3, single($1))); }
    | conTypes2 ',' funType             { $$ = yield(@0, @$, cons($3, $1)); }
    | tupleTypes ',' type               { $$ = yield(@0, @$, cons($3, $1)); }
    ;

recordFields
    : recordFields ',' recordField      { $$ = yield(@0, @$, NIL); }
    | recordField                       { $$ = yield(@0, @$, NIL); }
    ;

recordField
    : var COCO type                     { $$ = yield(@0, @$, NIL); }
    ;

/* ------------------------------------------------------------ declarations and right-hand sides */

optWhere
    : WHERE declBlock                   { $$ = yield(@0, @$, $2); }
    | %empty                            { $$ = yield(@0, @$, NIL); }
    ;

declBlock
    : '{' optDecls blockClose           { $$ = yield(@0, @$, $2); }
    ;

optDecls
    : %empty                            { $$ = yield(@0, @$, NIL); }
    | ';'                               { $$ = yield(@0, @$, NIL); }
    | declList
    | declList ';'                      { $$ = yield(@0, @$, $1); }
    ;

declList
    : declList ';' decl                 { $$ = yield(@0, @$, cons($3, $1)); }
    | decl                              { $$ = yield(@0, @$, single($1)); }
    ;

decl
    : qvarList COCO sigType             { $$ = yield(@0, @$, makePair(SIG_DECL, makePair($2, makePair($1, $3)))); }
    | infixExp rhs                      { $$ = yield(@0, @$, makePair($1, $2)); }
    ;

rhs
    : rhsBody optWhere                  { $$ = yield(@0, @$, $2 == NIL ? $1 : tagged(LET_EXPR, makePair($2, $1))); }
    | error                             { reportSyntaxError("declaration"); }
    ;

rhsBody
    : '=' exp                           { $$ = yield(@0, @$, makePair($1, $2)); }
    | guardedRhsList                    { $$ = yield(@0, @$, tagged(GUARD_LIST, reverseSlot(@1, $1))); }
    ;

guardedRhsList
    : guardedRhsList guardedRhs         { $$ = yield(@0, @$, cons($2, $1)); }
    | guardedRhs                        { $$ = yield(@0, @$, single($1)); }
    ;

guardedRhs
    : '|' exp '=' exp                   { $$ = yield(@0, @$, makePair($3, makePair($2, $4))); }
    ;

varList
    : varList ',' var                   { $$ = yield(@0, @$, cons($3, $1)); }
    | var                               { $$ = yield(@0, @$, single($1)); }
    ;

qvarList
    : qvarList ',' qvar                 { $$ = yield(@0, @$, cons($3, $1)); }
    | qvar                              { $$ = yield(@0, @$, single($1)); }
    ;

/* ------------------------------------------------------------ names and operators */

var
    : varNoMinus
    | '(' '-' ')'                       { $$ = yield(@0, @$, reserved().minusVar); }
    ;

varNoMinus
    : varName
    | '(' VARSYM ')'                    { $$ = yield(@0, @$, $2); }
    | '(' '!' ')'                       { $$ = yield(@0, @$, reserved().bangVar); }
    ;

varName
    : VARID
    | HIDING                            { $$ = yield(@0, @$, reserved().hidingVar); }
    | QUALIFIED                         { $$ = yield(@0, @$, reserved().qualifiedVar); }
    | AS                                { $$ = yield(@0, @$, reserved().asVar); }
    ;

qvar
    : qvarName
    | '(' qvarSymbol ')'                { $$ = yield(@0, @$, $2); }
    | '(' '!' ')'                       { $$ = yield(@0, @$, reserved().bangVar); }
    | '(' '-' ')'                       { $$ = yield(@0, @$, reserved().minusVar); }
    ;

qvarName
    : varName
    | QVARID
    ;

qvarSymbol
    : VARSYM
    | QVARSYM
    ;

con
    : CONID
    | '(' CONSYM ')'                    { $$ = yield(@0, @$, $2); }
    ;

qcon
    : qconName
    | '(' qconSymbol ')'                { $$ = yield(@0, @$, $2); }
    ;

qconName
    : CONID
    | QCONID
    ;

qconSymbol
    : CONSYM
    | QCONSYM
    ;

op
    : varop
    | conop
    | '-'                               { $$ = yield(@0, @$, reserved().minusVar); }
    ;

varop
    : VARSYM
    | '!'                               { $$ = yield(@0, @$, reserved().bangVar); }
    | '`' varName '`'                   { $$ = yield(@0, @$, $2); }
    ;

conop
    : CONSYM
    | '`' CONID '`'                     { $$ = yield(@0, @$, $2); }
    ;

qop
    : qvarop
    | qconop
    | '-'                               { $$ = yield(@0, @$, reserved().minusVar); }
    ;

qvarop
    : qvarSymbol
    | '!'                               { $$ = yield(@0, @$, reserved().bangVar); }
    | '`' qvarName '`'                  { $$ = yield(@0, @$, $2); }
    ;

qconop
    : qconSymbol
    | '`' qconName '`'                  { $$ = yield(@0, @$, $2); }
    ;

/* ------------------------------------------------------------ expressions */

exp
    : typedExp
    | error                             { reportSyntaxError("expression"); }
    ;

typedExp
    : infixExp COCO sigType             { $$ = yield(@0, @$, tagged(SIG_EXPR, makePair($1, $3))); }
    | infixExp
    ;

infixExp
    : opChain                           { $$ = yield(@0, @$, resolveFixity($1)); }
    | prefixExp
    ;

/* x1 op1 x2 ... opk x(k+1) is ((opk chain) x(k+1)) with the first operand
   wrapped in INFIXHEAD; INFIXNEG marks a negated right operand. */
opChain
    : opChain qop '-' prefixExp         { $$ = yield(@0, @$, tagged(INFIXNEG, ap(ap($2, $1), $4))); }
    | opChain qop prefixExp             { $$ = yield(@0, @$, ap(ap($2, $1), $3)); }
    | '-' prefixExp                     { $$ = yield(@0, @$, tagged(INFIXNEG, tagged(INFIXHEAD, $2))); }
    | prefixExp qop prefixExp           { $$ = yield(@0, @$, ap(ap($2, tagged(INFIXHEAD, $1)), $3)); }
    | prefixExp qop '-' prefixExp       { $$ = yield(@0, @$, tagged(INFIXNEG, ap(ap($2, tagged(INFIXHEAD, $1)), $4))); }
    ;

prefixExp
    : '\\' lambdaPats ARROW exp         { reverseSlot(@2, $2);
                                          $$ = yield(@0, @$, tagged(LAMBDA, makePair(stackAt(@2), makePair($3, $4)))); }
    | LET declBlock IN exp              { $$ = yield(@0, @$, $2 == NIL ? $4 : tagged(LET_EXPR, makePair($2, $4))); }
    | IF exp THEN exp ELSE exp          { $$ = yield(@0, @$, tagged(IF_EXPR, makePair($2, makePair($4, $6)))); }
    | CASE exp OF '{' altBlock blockClose
                                        { $$ = yield(@0, @$, tagged(CASE_EXPR, makePair($2, reverseSlot(@5, $5)))); }
    | DO '{' stmtBlock blockClose       { $$ = yield(@0, @$, tagged(DO_EXPR, checkDoBlock($3))); }
    | appExp
    ;

lambdaPats
    : lambdaPats aexp                   { $$ = yield(@0, @$, cons($2, $1)); }
    | aexp                              { $$ = yield(@0, @$, single($1)); }
    ;

appExp
    : appExp aexp                       { $$ = yield(@0, @$, ap($1, $2)); }
    | RUNST aexp                        { $$ = yield(@0, @$, tagged(RUNST, $2)); }
    | aexp
    ;

aexp
    : qvar
    | qvar '@' aexp                     { $$ = yield(@0, @$, tagged(AS_PAT, makePair($1, $3))); }
    | '~' aexp                          { $$ = yield(@0, @$, tagged(LAZY_PAT, $2)); }
    | '_'                               { $$ = yield(@0, @$, WILDCARD); }
    | qcon
    | qcon '{' optFieldBinds '}'        { $$ = yield(@0, @$, tagged(RECORD_CON, makePair($1, $3))); }
    | aexp '{' optFieldBinds '}'        { $$ = yield(@0, @$, tagged(RECORD_UPD, makePair($1, makePair(NIL, $3)))); }
    | '(' ')'                           { $$ = yield(@0, @$, builtin(Builtin::UNIT_CON)); }
    | NUMLIT
    | CHARLIT
    | STRINGLIT
    | REPEAT
    | '(' exp ')'                       { $$ = yield(@0, @$, $2); }
    | '(' expList2 ')'                  { $$ = yield(@0, @$, buildTuple($2, "expression")); }
    | '(' recordValues ')'              { $$ = yield(@0, @$, NIL); }
    | '(' recordValues '|' exp ')'      { $$ = yield(@0, @$, NIL); }
    | '[' listBody ']'                  { $$ = yield(@0, @$, $2); }
    | '(' prefixExp qop ')'             { $$ = yield(@0, @$, ap($3, $2)); }
    | '(' qvarop aexp ')'               { $$ = yield(@0, @$, ap(ap(builtin(Builtin::FLIP), $2), $3)); }
    | '(' qconop aexp ')'               { $$ = yield(@0, @$, ap(ap(builtin(Builtin::FLIP), $2), $3)); }
    | '(' commas ')'                    { $$ = yield(@0, @$, tupleConstructor($2, "expression")); }
    ;

expList2
    : expList2 ',' exp                  { $$ = yield(@0, @$, cons($3, $1)); }
    | exp ',' exp                       { $$ = yield(@0, @$, cons($3, single($1))); }
    ;

recordValues
    : recordValues ',' recordValue      { $$ = yield(@0, @$, NIL); }
    | recordValue                       { $$ = yield(@0, @$, NIL); }
    ;

recordValue
    : qvarName '=' exp                  { recordsDisabled("an expression"); }
    ;

/* ------------------------------------------------------------ alternatives, statements, records, lists */

altBlock
    : altList
    | altList ';'                       { $$ = yield(@0, @$, $1); }
    ;

altList
    : altList ';' alt                   { $$ = yield(@0, @$, cons($3, $1)); }
    | alt                               { $$ = yield(@0, @$, single($1)); }
    ;

alt
    : infixExp altBody optWhere
        { $$ = yield(@0, @$, $3 == NIL ? makePair($1, $2) : makePair($1, tagged(LET_EXPR, makePair($3, $2)))); }
    ;

altBody
    : guardedAlts                       { $$ = yield(@0, @$, tagged(GUARD_LIST, reverseSlot(@1, $1))); }
    | ARROW exp                         { $$ = yield(@0, @$, makePair($1, $2)); }
    | error                             { reportSyntaxError("case expression"); }
    ;

guardedAlts
    : guardedAlts guardedAlt            { $$ = yield(@0, @$, cons($2, $1)); }
    | guardedAlt                        { $$ = yield(@0, @$, single($1)); }
    ;

guardedAlt
    : '|' infixExp ARROW exp            { $$ = yield(@0, @$, makePair($3, makePair($2, $4))); }
    ;

stmtBlock
    : stmtList ';'                      { $$ = yield(@0, @$, $1); }
    | stmtList
    ;

stmtList
    : stmtList ';' stmt                 { $$ = yield(@0, @$, cons($3, $1)); }
    | stmt                              { $$ = yield(@0, @$, single($1)); }
    ;

stmt
    : typedExp FROM exp                 { $$ = yield(@0, @$, tagged(GEN_QUAL, makePair($1, $3))); }
    | LET declBlock                     { $$ = yield(@0, @$, tagged(LET_QUAL, $2)); }
    | IF exp                            { $$ = yield(@0, @$, tagged(GUARD_QUAL, $2)); }
    | typedExp                          { $$ = yield(@0, @$, tagged(EXPR_QUAL, $1)); }
    ;

optFieldBinds
    : %empty                            { $$ = yield(@0, @$, NIL); }
    | fieldBindList                     { $$ = yield(@0, @$, reverseList($1)); }
    ;

fieldBindList
    : fieldBindList ',' fieldBind       { $$ = yield(@0, @$, cons($3, $1)); }
    | fieldBind                         { $$ = yield(@0, @$, single($1)); }
    ;

fieldBind
    : var
    | qvar '=' exp                      { $$ = yield(@0, @$, makePair($1, $3)); }
    ;

listBody
    : %empty                            { $$ = yield(@0, @$, builtin(Builtin::NIL_CON)); }
    | exp                               { $$ = yield(@0, @$, tagged(LIST_EXPR, single($1))); }
    | expList2                          { $$ = yield(@0, @$, tagged(LIST_EXPR, reverseSlot(@1, $1))); }
    | exp '|' qualList                  { $$ = yield(@0, @$, tagged(LIST_COMP, makePair($1, reverseSlot(@3, $3)))); }
    | exp UPTO exp                      { $$ = yield(@0, @$, ap(ap(builtin(Builtin::ENUM_FROM_TO), $1), $3)); }
    | exp ',' exp UPTO                  { $$ = yield(@0, @$, ap(ap(builtin(Builtin::ENUM_FROM_THEN), $1), $3)); }
    | exp UPTO                          { $$ = yield(@0, @$, ap(builtin(Builtin::ENUM_FROM), $1)); }
    | exp ',' exp UPTO exp              { $$ = yield(@0, @$, ap(ap(ap(builtin(Builtin::ENUM_FROM_THEN_TO), $1), $3), $5)); }
    ;

qualList
    : qualList ',' qual                 { $$ = yield(@0, @$, cons($3, $1)); }
    | qual                              { $$ = yield(@0, @$, single($1)); }
    ;

qual
    : exp FROM exp                      { $$ = yield(@0, @$, tagged(GEN_QUAL, makePair($1, $3))); }
    | exp                               { $$ = yield(@0, @$, tagged(GUARD_QUAL, $1)); }
    | LET declBlock                     { $$ = yield(@0, @$, tagged(LET_QUAL, $2)); }
    ;

/* A block that cannot continue at this token is closed here when the
   layout rule opened it; an explicit block must be closed by '}'. */
blockClose
    : '}'
    | error
        { if (!innermostBlockImplicit()) reportSyntaxError("definition");
          closeInnermostBlock();
          yyerrok;
          $$ = yield(@0, @$, makeLine(state().row)); }
    ;

%%

namespace {

// Replaces the slots above `below` (the right-hand side, perhaps with
// slots left behind by error recovery) by one slot holding value, keeping
// the lookahead token's slot on top.
Cell yield(int below, int& top, Cell value) {
    int& sp = stackPointer();
    bool lookahead = yychar != TOKEN_YYEMPTY;
    Cell held = lookahead ? stackAt(sp) : Cell{NIL};
    stackAt(below + 1) = value;
    sp = below + 1;
    if (lookahead) {
        stackAt(++sp) = held;
        yylloc = sp;
    }
    top = below + 1;
    return value;
}

// As yield, for a rule that leaves no value on the stack.
void drop(int below, int& top) {
    int& sp = stackPointer();
    bool lookahead = yychar != TOKEN_YYEMPTY;
    Cell held = lookahead ? stackAt(sp) : Cell{NIL};
    sp = below;
    if (lookahead) {
        stackAt(++sp) = held;
        yylloc = sp;
    }
    top = below;
}

// Reverses a list in place and keeps the new head in the list's own slot,
// so that the reversed cells stay reachable while the action allocates.
Cell reverseSlot(int slot, Cell list) { return stackAt(slot) = reverseList(list); }

}  // namespace

int yylex() {
    int token = nextToken();
    yylval = state().tokenValue;
    yylloc = stackPointer();
    return token;
}

// Bison reports every error here first; Tarn's messages come from the
// error rules, each of which names its own context.
void yyerror(const char*) {}

namespace input::detail {

int lookaheadToken() { return yychar == TOKEN_YYEMPTY ? -1 : yychar; }
Cell lookaheadValue() { return yylval; }

}  // namespace input::detail

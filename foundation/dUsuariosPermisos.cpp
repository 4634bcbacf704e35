/*
 * Holds the datasets behind the users-and-permissions screens and the rules for saving them. The
 * user list is the master of the category list, and a move in either list runs the same
 * after-scroll handler. That handler first saves the permission rows edited for the user and
 * category loaded before, then loads the rows of the newly selected pair. If the save is refused,
 * it moves both lists back to the loaded pair and reports through GuardarFallido instead. Saving
 * permissions and copying one user's permissions to another both use cached updates applied inside
 * a transaction, and both first require the signed-in user to be an administrator. Further queries
 * serve a category's option list, the profile editor and the check that a login name is free.
 */
#include "foundation/dUsuariosPermisos.h"

#include "foundation/Kavro.Tools.h"
#include "foundation/Kavro.Usuarios.h"
#include "platform/data/SchemaAdapter.h"

#include <utility>

using zv::data::Connection;
using zv::data::Dataset;
using zv::data::Field;
using zv::data::FieldType;
using zv::data::ParamType;
using zv::data::ScopedDetach;

TdmUsuariosPermisos* dmUsuariosPermisos = nullptr;

namespace {

// The permission row's fields, shared by the edited rows, the copy and its memory table.
void CamposPermiso(Dataset& ds)
{
    ds.addField(QStringLiteral("id_usuariopermiso"), FieldType::Int64)
        .setKey()
        .setAutoIncrement()
        .setReadOnly();
    ds.addField(QStringLiteral("id_usuario"), FieldType::Int64);
    ds.addField(QStringLiteral("Categoria"), FieldType::String, 50);
    ds.addField(QStringLiteral("Opcion"), FieldType::String, 50);
    ds.addField(QStringLiteral("Permiso"), FieldType::Boolean);
    ds.setUpdateTable(QStringLiteral("Usuarios_Permisos"));
    ds.setDescription(QStringLiteral("Permisos del usuario"));
}

const QString kPermisoRepetido = QStringLiteral(
    "El usuario ya tiene la opción \"%1\" en %2; cámbiela en su tarjeta en lugar de agregarla otra vez.");
const QString kPermisoRepetidoEnServidor = QStringLiteral(
    "Otro administrador dio al usuario la opción \"%1\" en %2 mientras usted editaba, y no se guardó la "
    "suya. Elimine la tarjeta que agregó y vuelva a elegir la categoría para ver la de él.");

// Runs `cuerpo` inside a transaction of its own unless the caller already holds one.
template <typename F> void EnTransaccion(Connection& con, F&& cuerpo)
{
    // A call nested in the caller's transaction joins it. Only the call that started the
    // transaction commits or rolls back, so a failure inside an outer one is rethrown for the
    // outer owner to undo.
    const bool propia = !con.inTransaction();
    if (propia)
        con.startTransaction();
    try {
        cuerpo();
        if (propia)
            con.commit();
    } catch (...) {
        // Rollback runs only while the transaction is still open. The exception is rethrown in
        // every case.
        if (propia && con.inTransaction())
            con.rollback();
        throw;
    }
}

} // namespace

TdmUsuariosPermisos::TdmUsuariosPermisos(QObject* AOwner) : QObject(AOwner)
{
    // Only the columns the screens show: the stored password texts never leave the server.
    fdqListaUsuarios.setSql(QStringLiteral("select u.id_usuario, u.Nombre, u.Usuario, u.Administrador "
                                           "from Usuarios u with (nolock) order by Nombre"));
    fdqListaUsuarios.addField(QStringLiteral("id_usuario"), FieldType::Int64).setKey().setReadOnly();
    fdqListaUsuarios.addField(QStringLiteral("Nombre"), FieldType::String, 100);
    fdqListaUsuarios.addField(QStringLiteral("Usuario"), FieldType::String, 50);
    fdqListaUsuarios.addField(QStringLiteral("Administrador"), FieldType::Boolean);
    fdqListaUsuarios.setReadOnly(true);
    // Moving through the users saves the pending rows and loads the next pair's rows.
    fdqListaUsuarios.afterScroll = [this](Dataset& ds) { fdqListaUsuariosAfterScroll(ds); };
    dtsListaUsuarios.setDataset(&fdqListaUsuarios);

    // Total counts the selected user's permission rows in each category. The user comes from
    // :id_usuario, which the master link fills.
    fdqPermisosCategorias.setSql(
        {QStringLiteral("select c.id_usuariocategoria, c.Categoria,"),
         QStringLiteral("( select count(*) from Usuarios_Permisos p with (nolock) where p.Categoria = "
                        "c.Categoria and id_usuario = :id_usuario) as Total"),
         QStringLiteral("from Usuarios_Categorias c with (nolock)"), QStringLiteral("order by c.Categoria")});
    fdqPermisosCategorias.addParam(QStringLiteral("id_usuario"), ParamType::Int64);
    fdqPermisosCategorias.addField(QStringLiteral("id_usuariocategoria"), FieldType::Int64)
        .setKey()
        .setAutoIncrement()
        .setReadOnly();
    fdqPermisosCategorias.addField(QStringLiteral("Categoria"), FieldType::String, 50).onGetText =
        [this](const Field& f, QString& text, bool display) {
            fdqPermisosCategoriasCategoriaGetText(f, text, display);
        };
    fdqPermisosCategorias.addField(QStringLiteral("Total"), FieldType::Int32).setReadOnly();
    fdqPermisosCategorias.setReadOnly(true);
    // Every move in the user list reopens the categories with that user's id, so the Total counts
    // follow the selected user.
    fdqPermisosCategorias.setMaster(&fdqListaUsuarios, {{"id_usuario"}});
    // The categories share the user list's handler, which tells the two apart by the dataset it
    // receives.
    fdqPermisosCategorias.afterScroll = [this](Dataset& ds) { fdqListaUsuariosAfterScroll(ds); };
    dtsPermisosCategorias.setDataset(&fdqPermisosCategorias);
    dtsPermisosCategorias.setAutoEdit(false);

    fdqPermisos.setSql(QStringLiteral(
        "select * from Usuarios_Permisos where id_usuario = :id_usuario and Categoria = :Categoria"));
    fdqPermisos.addParam(QStringLiteral("id_usuario"), ParamType::Int64);
    fdqPermisos.addParam(QStringLiteral("Categoria"), ParamType::String, 50);
    CamposPermiso(fdqPermisos);
    // With cached updates, edits stay local until GuardarPermisos applies them. They are stored
    // when a list moves away from the loaded pair.
    fdqPermisos.setCachedUpdates(true);
    fdqPermisos.onNewRecord = [this](Dataset& ds) { fdqPermisosNewRecord(ds); };
    fdqPermisos.beforePost = [this](Dataset& ds) { fdqPermisosBeforePost(ds); };
    dtsPermisos.setDataset(&fdqPermisos);

    // Lists the option types that have no category or an empty one, together with those of the
    // given category.
    fdqListaPermisos.setSql(
        QStringLiteral("select * from Usuarios_TiposPermisos with (nolock) where ( (Categoria is null) or "
                       "(Categoria = '') ) or (Categoria = :Categoria) order by Categoria"));
    fdqListaPermisos.addParam(QStringLiteral("Categoria"), ParamType::String, 50);
    fdqListaPermisos.setReadOnly(true);
    dtsListaPermisos.setDataset(&fdqListaPermisos);
    dtsListaPermisos.setAutoEdit(false);

    CamposPermiso(memDuplicar);
    memDuplicar.setCheckRequired(false);

    // The same query reads the source user's rows and then, reopened, writes the target's.
    fdqDuplicar.setSql(QStringLiteral("select * from Usuarios_Permisos where id_usuario = :id_usuario"));
    fdqDuplicar.addParam(QStringLiteral("id_usuario"), ParamType::Int64);
    CamposPermiso(fdqDuplicar);

    // The profile's columns, without the stored password.
    fdqPerfil.setSql(QStringLiteral("select id_usuario, Nombre, Iniciales, Usuario, EMail, Celular "
                                    "from Usuarios where id_usuario = :id_usuario"));
    fdqPerfil.addParam(QStringLiteral("id_usuario"), ParamType::Int64);
    fdqPerfil.addField(QStringLiteral("id_usuario"), FieldType::Int64).setKey().setReadOnly();
    fdqPerfil.addField(QStringLiteral("Nombre"), FieldType::String, 100);
    fdqPerfil.addField(QStringLiteral("Iniciales"), FieldType::String, 5);
    fdqPerfil.addField(QStringLiteral("Usuario"), FieldType::String, 50);
    fdqPerfil.addField(QStringLiteral("EMail"), FieldType::String, 100);
    fdqPerfil.addField(QStringLiteral("Celular"), FieldType::String, 20);
    fdqPerfil.setUpdateTable(QStringLiteral("Usuarios"));
    fdqPerfil.setDescription(QStringLiteral("Perfil del usuario"));
    fdqPerfil.setCanInsert(false);
    fdqPerfil.setCanDelete(false);
    dtsPerfil.setDataset(&fdqPerfil);

    // Counts the other users with the same login and leaves out the one being edited, so a user
    // who keeps its own name is not reported.
    fdqUsuarioEnUso.setSql(QStringLiteral("select count(*) as Total from Usuarios with (nolock) "
                                          "where Usuario = :Usuario and id_usuario <> :id_usuario"));
    fdqUsuarioEnUso.addParam(QStringLiteral("Usuario"), ParamType::String, 50);
    fdqUsuarioEnUso.addParam(QStringLiteral("id_usuario"), ParamType::Int64);
    fdqUsuarioEnUso.setReadOnly(true);
}

TdmUsuariosPermisos::~TdmUsuariosPermisos()
{
    // The global is cleared only while it points at this instance, so destroying another instance
    // leaves it set.
    if (dmUsuariosPermisos == this)
        dmUsuariosPermisos = nullptr;
    // The lists' handlers must not run while the datasets close.
    fdqListaUsuarios.afterScroll = nullptr;
    fdqPermisosCategorias.afterScroll = nullptr;
}

void TdmUsuariosPermisos::SetFDConnection(Connection* Value)
{
    FFDConnection = Value;
    // The connection is not owned. All seven database datasets share it, while the memory table
    // gets none.
    for (Dataset* ds : {&fdqListaUsuarios, &fdqPermisosCategorias, &fdqPermisos, &fdqListaPermisos,
                        &fdqDuplicar, &fdqPerfil, &fdqUsuarioEnUso})
        ds->setConnection(Value);
}

void TdmUsuariosPermisos::RequerirAdministrador() const
{
    // When no user is signed in, the call raises as it does for a non-administrator.
    if (!FUsuario || !FUsuario->Administrador())
        throw EPermisoDenegado(
            QStringLiteral("Solo un administrador puede administrar los permisos de los usuarios"));
}

void TdmUsuariosPermisos::AbrirTablas()
{
    RequerirAdministrador();
    fdqListaUsuarios.open();
    fdqPermisosCategorias.openIfClosed();
}

void TdmUsuariosPermisos::AbrirListaPermisos(const QString& ACategoria)
{
    // The list is closed, given the new category and opened again, so each call runs the query
    // anew.
    fdqListaPermisos.close();
    fdqListaPermisos.setParam(QStringLiteral("Categoria"), ACategoria);
    fdqListaPermisos.open();
}

void TdmUsuariosPermisos::AbrirPerfil(qint64 AIDUsuario)
{
    fdqPerfil.close();
    fdqPerfil.setParam(QStringLiteral("id_usuario"), AIDUsuario);
    fdqPerfil.open();
}

bool TdmUsuariosPermisos::UsuarioEnUso(const QString& AUsuario, qint64 AIDUsuario)
{
    fdqUsuarioEnUso.close();
    fdqUsuarioEnUso.setParam(QStringLiteral("Usuario"), AUsuario);
    fdqUsuarioEnUso.setParam(QStringLiteral("id_usuario"), AIDUsuario);
    fdqUsuarioEnUso.open();
    // Any count above zero means another user already holds that login.
    const bool enUso = fdqUsuarioEnUso.fieldAt(0).asLargeInt() > 0;
    fdqUsuarioEnUso.close();
    return enUso;
}

void TdmUsuariosPermisos::GuardarPermisos()
{
    if (!fdqPermisos.active())
        return;
    // A row still in edit is posted first so that its change is among the pending ones. Posting
    // runs fdqPermisosBeforePost and can raise EPermisoRepetido.
    if (fdqPermisos.isEditing())
        fdqPermisos.post();
    // The administrator check comes after this, so moving away from a pair with nothing to save
    // never raises it.
    if (!fdqPermisos.updatesPending())
        return;
    RequerirAdministrador();
    // The options this save adds to the user: another administrator may have given one meanwhile.
    QStringList agregadas;
    {
        // The scan moves the cursor, and the bookmark returns it to its row when there was one.
        const Dataset::Bookmark marca = fdqPermisos.bookmark();
        const Field& clave = fdqPermisos[QStringLiteral("id_usuariopermiso")];
        const Field& opcion = fdqPermisos[QStringLiteral("Opcion")];
        // A row counts as added when its key is negative or its option differs from the one read.
        // With A kept, B changed to C and a new row D, the list holds C and D.
        for (fdqPermisos.first(); !fdqPermisos.eof(); fdqPermisos.next())
            if (clave.asLargeInt() < 0 || opcion.value() != opcion.originalValue())
                agregadas << opcion.asString();
        if (marca)
            fdqPermisos.gotoBookmark(marca);
    }
    zv::data::SchemaAdapter cambios;
    cambios.add(&fdqPermisos);
    EnTransaccion(*FFDConnection, [&] {
        // applyUpdates gives the number of errors. Any error raises with all the error lines, and
        // EnTransaccion rolls back.
        if (cambios.applyUpdates(0) > 0)
            throw EGuardarPermisos(QStringLiteral("No se pudieron guardar los permisos:\n") +
                                   cambios.errors().join(u'\n'));
        for (const QString& o : agregadas) {
            // Each added option is counted on the server for the loaded user and category after
            // the rows are written. More than one row means another administrator stored the same
            // option meanwhile, so the applied changes are undone and the transaction rolls back.
            const qint64 filas =
                FFDConnection
                    ->scalar(
                        QStringLiteral("select count(*) from Usuarios_Permisos where id_usuario = :u and "
                                       "Categoria = :c and Opcion = :o"),
                        {{QStringLiteral("u"), FUsuarioCargado},
                         {QStringLiteral("c"), FCategoriaCargada},
                         {QStringLiteral("o"), o}})
                    .toLongLong();
            if (filas > 1) {
                cambios.undoApply();
                throw EPermisoRepetido(kPermisoRepetidoEnServidor.arg(o, FCategoriaCargada));
            }
        }
    });
    // The cached changes are marked as stored only after the transaction has committed.
    cambios.commitUpdates();
}

void TdmUsuariosPermisos::EjecutarDuplicar(qint64 AIDOrigen, qint64 AIDDestino)
{
    RequerirAdministrador();
    // The source rows are first copied into the memory table under the target's id, because
    // fdqDuplicar is then reopened on the target.
    memDuplicar.close();
    memDuplicar.open();
    fdqDuplicar.close();
    fdqDuplicar.setParam(QStringLiteral("id_usuario"), AIDOrigen);
    fdqDuplicar.open();
    for (fdqDuplicar.first(); !fdqDuplicar.eof(); fdqDuplicar.next()) {
        memDuplicar.append();
        memDuplicar[QStringLiteral("id_usuario")].setAsLargeInt(AIDDestino);
        for (const char* campo : {"Categoria", "Opcion", "Permiso"})
            memDuplicar[QLatin1String(campo)].setValue(fdqDuplicar[QLatin1String(campo)].value());
        memDuplicar.post();
    }
    memDuplicar.first();
    fdqDuplicar.close();
    fdqDuplicar.setParam(QStringLiteral("id_usuario"), AIDDestino);
    fdqDuplicar.open();
    // One transaction: a copy that fails part-way leaves the target as it was.
    fdqDuplicar.setCachedUpdates(true);
    try {
        for (memDuplicar.first(); !memDuplicar.eof(); memDuplicar.next()) {
            const QVariantList par{memDuplicar[QStringLiteral("Categoria")].value(),
                                   memDuplicar[QStringLiteral("Opcion")].value()};
            // Options compare as the server collates them: "editar" is the user's "Editar".
            zv::data::LocateOptions sinMayusculas;
            sinMayusculas.caseInsensitive = true;
            // A pair the target already holds is skipped. Copying twice adds nothing, and the
            // target keeps its own grant for that pair.
            if (fdqDuplicar.locate({QStringLiteral("Categoria"), QStringLiteral("Opcion")}, par,
                                   sinMayusculas))
                continue;
            fdqDuplicar.append();
            for (const char* campo : {"id_usuario", "Categoria", "Opcion", "Permiso"})
                fdqDuplicar[QLatin1String(campo)].setValue(memDuplicar[QLatin1String(campo)].value());
            fdqDuplicar.post();
        }
        zv::data::SchemaAdapter copia;
        copia.add(&fdqDuplicar);
        EnTransaccion(*FFDConnection, [&] {
            if (copia.applyUpdates(0) > 0)
                throw EGuardarPermisos(QStringLiteral("No se pudieron copiar los permisos:\n") +
                                       copia.errors().join(u'\n'));
        });
        copia.commitUpdates();
    } catch (...) {
        // On any failure the unsaved rows are dropped and cached updates switched off, so the next
        // call starts from a plain dataset.
        fdqDuplicar.cancelUpdates();
        fdqDuplicar.setCachedUpdates(false);
        throw;
    }
    // The success path also ends with cached updates off, matching the failure path.
    fdqDuplicar.setCachedUpdates(false);
}

void TdmUsuariosPermisos::CargarPermisos()
{
    fdqPermisos.close();
    // The loaded pair is kept apart from the lists' cursors. The save, new rows and the duplicate
    // check use these values even after a list has moved. An empty user list gives id 0, and a
    // closed or empty category list gives an empty category.
    FUsuarioCargado =
        fdqListaUsuarios.isEmpty() ? 0 : fdqListaUsuarios[QStringLiteral("id_usuario")].asLargeInt();
    FCategoriaCargada = fdqPermisosCategorias.active() && !fdqPermisosCategorias.isEmpty()
                            ? fdqPermisosCategorias[QStringLiteral("Categoria")].asString()
                            : QString();
    fdqPermisos.setParam(QStringLiteral("id_usuario"), FUsuarioCargado);
    fdqPermisos.setParam(QStringLiteral("Categoria"), FCategoriaCargada);
    fdqPermisos.open();
}

void TdmUsuariosPermisos::VolverAlParCargado()
{
    fdqListaUsuarios.locate(QStringLiteral("id_usuario"), FUsuarioCargado);
    if (fdqPermisosCategorias.active())
        fdqPermisosCategorias.locate(QStringLiteral("Categoria"), FCategoriaCargada);
}

void TdmUsuariosPermisos::fdqListaUsuariosAfterScroll(Dataset& DataSet)
{
    // A user move refreshes the categories afterwards, which runs this handler a second time: after
    // a refused save that second run only goes back again, without another report.
    const bool regresar = std::exchange(FCategoriasRegresan, false);
    // Example: a refused save during a user move sets the flag. The categories' reopen for the new
    // user then runs this handler with the categories as DataSet, and that run only moves back to
    // the loaded pair.
    if (regresar && &DataSet == &fdqPermisosCategorias) {
        ScopedDetach categorias(fdqPermisosCategorias.afterScroll);
        VolverAlParCargado();
        return;
    }
    // The local struct's destructor restores the normal cursor on every later exit, including the
    // return after a failed save.
    CursorEspera();
    struct Restaurar {
        ~Restaurar() { CursorNormal(); }
    } restaurar;
    // Both handlers are detached while saving, going back and loading, so the moves these steps
    // make do not run this handler again.
    ScopedDetach usuarios(fdqListaUsuarios.afterScroll);
    ScopedDetach categorias(fdqPermisosCategorias.afterScroll);
    try {
        GuardarPermisos();
    } catch (const std::exception& e) {
        // The pending changes belong to the pair that was loaded: stay there so none is lost.
        VolverAlParCargado();
        // The flag is set only when the user list moved and the categories are open, because only
        // then does a master refresh follow.
        FCategoriasRegresan = &DataSet == &fdqListaUsuarios && fdqPermisosCategorias.active();
        // The failure is reported by signal and not raised out of the scroll handler.
        emit GuardarFallido(zv::exceptionMessage(e));
        return;
    }
    // Reached only after a successful save, it loads the rows of the newly selected pair.
    CargarPermisos();
}

void TdmUsuariosPermisos::fdqPermisosCategoriasCategoriaGetText(const Field& Sender, QString& Text, bool)
{
    // Shows the category with its option count: "Ventas" with a Total of 4 reads "Ventas (4)".
    Text = QStringLiteral("%1 (%2)")
               .arg(Sender.asString())
               .arg(Sender.dataset()[QStringLiteral("Total")].asInteger());
}

void TdmUsuariosPermisos::fdqPermisosNewRecord(Dataset& DataSet)
{
    // The user whose rows are loaded, wherever a list's cursor may be.
    DataSet[QStringLiteral("id_usuario")].setAsLargeInt(FUsuarioCargado);
}

void TdmUsuariosPermisos::fdqPermisosBeforePost(Dataset& DataSet)
{
    const Field& campoOpcion = DataSet[QStringLiteral("Opcion")];
    // Only an option given anew is checked: a card kept on its option (its grant switched) stays
    // editable even where an older database holds that option twice.
    if (DataSet.state() == Dataset::State::Edit && campoOpcion.value() == campoOpcion.oldValue())
        return;
    // The check covers only the rows loaded for this user and category, ignores case and skips the
    // row being posted. With "Editar" loaded, a new "editar" raises.
    const QString opcion = campoOpcion.asString();
    const int campo = campoOpcion.index();
    for (int i = 0; i < DataSet.recordCount(); ++i)
        if (i != DataSet.currentIndex() &&
            DataSet.valueAt(i, campo).toString().compare(opcion, Qt::CaseInsensitive) == 0)
            throw EPermisoRepetido(
                kPermisoRepetido.arg(opcion, DataSet[QStringLiteral("Categoria")].asString()));
}
